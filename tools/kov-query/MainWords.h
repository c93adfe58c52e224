#pragma once
#include <QString>

#include <cstdint>
#include <vector>

namespace kov {
class InterlinearText;
}

namespace kov::query {

// The main line's words as the program shows them, each word form converted once: a search
// over a whole testament prints the same forms thousands of times.
class MainWords {
 public:
  explicit MainWords(InterlinearText& db) : db_(db) {}
  // The word at a stream position ("" for a position that holds no word).
  const QString& at(std::int32_t position);

 private:
  InterlinearText& db_;
  std::vector<QString> forms_;  // by word-list entry
  std::vector<bool> done_;
};

}  // namespace kov::query
