# Sourced by the wrappers whose command line ends in an archive and a target
# folder, as JEVO joins it for de-archiving and for self-extracting files:
#
#   [OPTION...] ARCHIVE TARGET/ [NAME]
#
# TARGET ends in "/" (JVCFG adds it) and NAME, when there is one, is a
# member's name as the archive holds it, folders and all. The archive never
# ends in "/", so the last word is the target when it ends in "/" and the
# word before it does not; otherwise it is the name (a folder's may end in
# "/" too). Sets archive, target and name, and leaves the options alone in
# "$@", each word as it came. Only digits are ever passed to eval.
usage() {
  echo "usage: ${0##*/} [OPTION...] ARCHIVE TARGET/ [NAME]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
eval "last=\${$#}"
before=
if [ $# -ge 3 ]; then eval "before=\${$(($# - 1))}"; fi
case $last:$before in
  */:*/) name=$last keep=$(($# - 3)) ;;
  */:*) name= keep=$(($# - 2)) ;;
  *) name=$last keep=$(($# - 3)) ;;
esac
[ "$keep" -ge 0 ] || usage
eval "archive=\${$((keep + 1))} target=\${$((keep + 2))}"
case $target in */) ;; *) usage ;; esac
. "$(dirname -- "$0")/keep_first.sh"
unset last before keep
