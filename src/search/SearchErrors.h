#pragma once
#include <stdexcept>
#include <string>

namespace kov {

// A fixed table of the search (query columns, pattern words, word length, query text, rows)
// would overflow. It ends the current search operation; the message loop reports it and the
// program goes on.
class SearchRangeError : public std::range_error {
 public:
  using std::range_error::range_error;
};

// A query the user wrote wrongly (a bracket or quote that does not pair up). The message says
// what and where, in the text as typed; the search does not run.
class SearchQueryError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The user stopped a long search (the engine's progress callback said so). What the stopped stage
// had written (match lists, hit map, hit records) is incomplete: it is no answer and must not be
// shown as one.
class SearchCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "search cancelled"; }
};

}  // namespace kov
