# Sourced by the wrappers of tools that read some names as patterns or as
# lists of names and have no switch to take a name as it is. Such a name is
# refused, status 1, with a message naming the tool: run as given, the tool
# would take other files than the one named.

refused() {
  printf '%s: %s cannot take "%s" as it is: %s\n' "${0##*/}" "$1" "$2" "$3" >&2
  exit 1
}

# refuse_patterns TOOL CHARS NAME...: when the last part of a NAME holds one
# of CHARS, which TOOL matches as a pattern.
refuse_patterns() {
  tool=$1 chars=$2 shown= rest=$2
  shift 2
  while [ -n "$rest" ]; do
    shown="$shown${rest%"${rest#?}"} "
    rest=${rest#?}
  done
  for word do
    case ${word##*/} in
      *[$chars]*) refused "$tool" "$word" "it reads ${shown}in a name as a pattern" ;;
    esac
  done
}

# refuse_long TOOL MOST NAME...: when the last part of a NAME is longer
# than the MOST characters TOOL keeps (it would ask to cut it).
refuse_long() {
  tool=$1 most=$2
  shift 2
  for word do
    base=${word##*/}
    if [ "${#base}" -gt "$most" ]; then
      refused "$tool" "$word" "it keeps names of at most $most characters"
    fi
  done
}

# refuse_list TOOL CHAR NAME...: when a NAME starts with CHAR, which makes
# TOOL read the rest as a file of names.
refuse_list() {
  tool=$1 char=$2
  shift 2
  for word do
    case $word in
      "$char"*) refused "$tool" "$word" "it reads a name starting with $char as a list of names" ;;
    esac
  done
}
