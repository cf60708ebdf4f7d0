# Sourced by the wrappers that make a file: `new_file OUT` makes an empty
# file beside OUT, named in $new, that goes again on any failure (set -e),
# and `put_in_place` gives it the mode a new file gets and renames it over
# OUT. So a failed run leaves no half-made file, nor one in place of an
# older OUT.
new_file() {
  new=$(mktemp -- "$1.XXXXXX")
  new_target=$1
  trap 'rm -f -- "$new"' EXIT
}
put_in_place() {
  chmod -- "$(printf '%o' $((0777 & ~0$(umask))))" "$new"
  mv -f -- "$new" "$new_target"
  trap - EXIT
}
