#pragma once

// The one check both record files get: whatever bytes a file holds, loading
// it either ends in a run-time error report (a file shorter than its record)
// or fills the record with exactly the file's first bytes, every text field
// reads as its length byte says but never past its capacity, and a save
// writes the record back over the file keeping everything after it.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"

namespace fuzz {

// A text field as the file layout has it, and how the record reads it.
template <typename Record>
struct TextField {
  size_t offset;
  size_t capacity;
  std::string (*read)(const Record&);
};

template <typename Record>
void CheckTextFields(const Record& record, std::span<const TextField<Record>> fields) {
  const auto& bytes = record.bytes();
  for (const TextField<Record>& field : fields) {
    const std::string text = field.read(record);
    FUZZ_CHECK(text.size() == std::min<size_t>(bytes[field.offset], field.capacity));
    FUZZ_CHECK(std::equal(text.begin(), text.end(), bytes.begin() + field.offset + 1,
                          [](char c, uint8_t b) { return uint8_t(c) == b; }));
  }
}

// `load(record)` loads the file `name` into record, `change(record, input)`
// alters it as a user might, `save(record)` saves it back.
template <typename Record, typename Load, typename Change, typename Save>
void FuzzRecordFile(std::span<const uint8_t> input, const std::string& name,
                    std::span<const TextField<Record>> fields, Load load, Change change,
                    Save save) {
  constexpr size_t kSize = Record::kSize;
  WriteFile(name, input);
  ResetMessages();

  typename Record::Bytes marker;
  marker.fill(0xA5);
  Record record(marker);
  bool loaded = false;
  const bool fatal = EndsInRunTimeError([&] { loaded = load(record); });
  FUZZ_CHECK(MessageCount() == 0);  // a plain writable file always opens
  if (input.size() < kSize) {
    FUZZ_CHECK(fatal);
    FUZZ_CHECK(record.bytes() == marker);  // a failed load changes nothing
    return;
  }
  FUZZ_CHECK(!fatal && loaded);
  FUZZ_CHECK(std::equal(record.bytes().begin(), record.bytes().end(), input.begin()));
  CheckTextFields(record, fields);

  change(record, input);
  const bool saveFailed = EndsInRunTimeError([&] { save(record); });
  FUZZ_CHECK(!saveFailed && MessageCount() == 0);
  const Bytes saved = ReadFile(name);
  FUZZ_CHECK(saved.size() == input.size());
  FUZZ_CHECK(std::equal(record.bytes().begin(), record.bytes().end(), saved.begin()));
  FUZZ_CHECK(std::equal(input.begin() + kSize, input.end(), saved.begin() + kSize));

  Record reloaded;
  FUZZ_CHECK(load(reloaded) && reloaded == record);
}

}  // namespace fuzz
