# Sourced by the wrappers whose command line ends in an archive and a target
# folder, as JEVO joins it for de-archiving and for self-extracting files:
#
#   [OPTION...] ARCHIVE TARGET/ [NAME]
#   [OPTION...] ARCHIVE TARGET/ -- NAME...
#
# TARGET ends in "/" (JVCFG adds it) and each NAME is a member's name as the
# archive holds it, folders and all. JEVO gives one name as in the first
# form, and several in one run as in the second: the names start after the
# first word "--" that follows a word ending in "/" (the target) that
# follows one that does not (the archive), when at least one word comes
# after it. Otherwise the last word is the target when it ends in "/" and
# the word before it does not (the archive never ends in "/"), else it is
# the name (a folder's may end in "/" too).
#
# Sets archive and target, leaves the names in "$@", each word as it came,
# and keeps the options: option_count of them, in opt1, opt2, ..., which
# the words of $options pass on in an eval ("$opt1" "$opt2" ...). eval is
# only ever given digits and the names of these variables, never a word of
# the line.
usage() {
  echo "usage: ${0##*/} [OPTION...] ARCHIVE TARGET/ [NAME | -- NAME...]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
# mark: where the word "--" before several names stands, 0 for none.
mark=0 count=0 previous= beforeit=
for word do
  count=$((count + 1))
  if [ "$word" = -- ] && [ "$count" -ge 3 ] && [ "$count" -lt $# ]; then
    case $previous in
      */) case $beforeit in */) ;; *) mark=$count && break ;; esac ;;
    esac
  fi
  beforeit=$previous previous=$word
done
if [ "$mark" -gt 0 ]; then
  keep=$((mark - 3)) skip=$mark
else
  eval "last=\${$#}"
  before=
  if [ $# -ge 3 ]; then eval "before=\${$(($# - 1))}"; fi
  case $last:$before in
    */:*/) keep=$(($# - 3)) ;;
    */:*) keep=$(($# - 2)) ;;
    *) keep=$(($# - 3)) ;;
  esac
  skip=$((keep + 2))
  unset last before
fi
[ "$keep" -ge 0 ] || usage
eval "archive=\${$((keep + 1))} target=\${$((keep + 2))}"
case $target in */) ;; *) usage ;; esac
option_count=$keep options= count=0
for word do
  count=$((count + 1))
  [ "$count" -le "$keep" ] || break
  eval "opt$count=\$word"
  options="$options \"\$opt$count\""
done
shift "$skip"
unset mark count previous beforeit word keep skip
