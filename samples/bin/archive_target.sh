# Sourced by the wrappers whose command line ends in an archive and a target
# folder, as JEVO joins it for de-archiving and for self-extracting files:
#
#   [OPTION...] ARCHIVE TARGET/ [NAME]
#
# TARGET ends in "/" (JVCFG adds it) and NAME, when there is one, is a bare
# file name, so the last word that ends in "/" is the target. Sets archive,
# target and name, and leaves the options alone in "$@", each word as it
# came. Only digits are ever passed to eval.
usage() {
  echo "usage: ${0##*/} [OPTION...] ARCHIVE TARGET/ [NAME]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
eval "last=\${$#}"
case $last in
  */) name= keep=$(($# - 2)) ;;
  *) name=$last keep=$(($# - 3)) ;;
esac
[ "$keep" -ge 0 ] || usage
eval "archive=\${$((keep + 1))} target=\${$((keep + 2))}"
case $target in */) ;; *) usage ;; esac
. "$(dirname -- "$0")/keep_first.sh"
unset last keep
