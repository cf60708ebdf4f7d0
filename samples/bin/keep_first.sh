# Sourced by the wrappers: leaves only the first $keep words in "$@", each
# word as it came.
count=0
for word do
  count=$((count + 1))
  if [ "$count" -eq 1 ]; then set --; fi
  if [ "$count" -le "$keep" ]; then set -- "$@" "$word"; fi
done
unset count word
