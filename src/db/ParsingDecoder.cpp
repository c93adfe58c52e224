/*
 * Turns compact morphology codes into English description lines, appended to the caller's list.
 * decode splits a code at each separator. decodePart strips an optional '%' Aramaic marker and
 * dispatches on the first character to a class decoder. Each decoder adds a heading, then uses
 * PartReader to read fixed positions or walk optional fields through the code tables, and each
 * match appends its words to one description. Empty descriptions add no line. suffixes then reads
 * the remaining suffix groups, and each group becomes a line of its own.
 */
#include "db/ParsingDecoder.h"

#include <algorithm>

namespace kov {
namespace {

// Leads every detail line; kSuffixIndent replaces it for a suffix group opened by 'X'.
constexpr const char* kIndent = "<ms>    </ms>";
constexpr const char* kSuffixIndent = "<ms>  <c1>X</c1></ms>";

// One code character and the English words it stands for. Each text starts with a blank so that
// descriptions can be concatenated directly.
struct Entry {
  char code;
  const char* text;
};

// Scans the table in order and returns the first text whose code equals c, or nullptr. No table
// holds the character '\0', so a position past the end of a part never matches.
template <std::size_t N>
const char* lookup(const Entry (&table)[N], char c) {
  for (const Entry& e : table) {
    if (e.code == c) return e.text;
  }
  return nullptr;
}

constexpr Entry kParticles[] = {{'a', " article"},       {'c', " conjunction"},  {'d', " adverb"},
                                {'g', " interrogative"}, {'i', " interjection"}, {'n', " negative"},
                                {'o', " object marker"}, {'p', " preposition"},  {'r', " relative"}};

// Verb stems chosen by the second character of a verb code. decodeVerb uses kAramaicStems instead
// when the part began with '%', and the two tables map some letters differently, 'H' for one.
constexpr Entry kHebrewStems[] = {
    {'H', " hofal"},   {'P', " pual"},     {'Q', " qal pass"},  {'a', " palel"},     {'b', " pealal"},
    {'c', " pilel"},   {'d', " pilpel"},   {'e', " polel"},     {'f', " polal"},     {'g', " polpal"},
    {'h', " hifil"},   {'i', " pulal"},    {'k', " poel"},      {'l', " poal"},      {'m', " tifil"},
    {'n', " nifal"},   {'p', " piel"},     {'q', " qal"},       {'s', " hishtafel"}, {'t', " hitpael"},
    {'u', " potpaal"}, {'v', " hitpolel"}, {'w', " hitpalpel"}, {'x', " nitpael"}};

constexpr Entry kAramaicStems[] = {
    {'A', " afel"},      {'B', " hafel"},    {'D', " hofal"},  {'F', " hitpeel"}, {'G', " hitpolel"},
    {'H', " hishtafel"}, {'I', " ishtafel"}, {'K', " itpaal"}, {'L', " itpeel"},  {'M', " pael"},
    {'N', " peal"},      {'O', " peil"},     {'P', " polel"},  {'Q', " safal"},   {'R', " shafel"},
    {'S', " hitpaal"},   {'V', " itpoel"}};

constexpr Entry kConjugations[] = {{'P', " participle"},
                                   {'a', " infinitive absolute"},
                                   {'c', " infinitive construct"},
                                   {'i', " imperfect"},
                                   {'p', " perfect"},
                                   {'s', " passive participle"},
                                   {'v', " imperative"},
                                   {'w', " waw-consecutive"}};

constexpr Entry kGenders[] = {{'b', " both"}, {'f', " feminine"}, {'m', " masculine"}};
constexpr Entry kNumbers[] = {{'d', " dual"}, {'p', " plural"}, {'s', " singular"}};
constexpr Entry kStates[] = {{'a', " absolute"}, {'c', " construct"}, {'d', " determined"}};

// Used both for suffix groups and for the person of an independent pronoun, as are kSuffixGenders
// and kSuffixNumbers.
constexpr Entry kPersons[] = {{'1', " 1st person"}, {'2', " 2nd person"}, {'3', " 3rd person"}};
constexpr Entry kSuffixGenders[] = {{'c', " common"}, {'f', " feminine"}, {'m', " masculine"}};
constexpr Entry kSuffixNumbers[] = {{'p', " plural"}, {'s', " singular"}};
constexpr Entry kSpecialForms[] = {{'a', " apocopated"},
                                   {'d', " directional <i>he</i>"},
                                   {'e', " energic <i>nun</i>"},
                                   {'h', " paragogic <i>he</i>"},
                                   {'n', " paragogic <i>nun</i>"}};
// Read only after a "{1}" group in suffixes: the mood letter sits right after the group and its
// use letter after that.
constexpr Entry kMoods[] = {{'C', " cohortative"}, {'J', " jussive"}};
constexpr Entry kMoodUses[] = {
    {'f', " in form only"}, {'m', " in meaning only"}, {'t', " in form & meaning"}};

// Reads one part with 0-based positions; a position past the end reads as no character.
class PartReader {
 public:
  // Holds a view of the part and a reference to the caller's line list, so both must outlive the
  // reader; every line it produces is appended there in call order.
  PartReader(std::string_view part, std::vector<std::string>& lines) : part_(part), lines_(lines) {}

  char at(std::size_t pos) const { return pos < part_.size() ? part_[pos] : '\0'; }
  std::size_t size() const { return part_.size(); }

  void heading(const char* wordClass) { lines_.push_back(std::string("<c1>") + wordClass + "</c1>"); }

  void detail(const std::string& description, const char* indent = kIndent) {
    if (!description.empty()) lines_.push_back(indent + description);
  }

  // Appends the table entry for the character at pos and moves on when there is one.
  template <std::size_t N>
  bool take(const Entry (&table)[N], std::size_t& pos, std::string& description) const {
    // Only a match advances pos, so an absent optional field consumes nothing and the next table
    // is tried at the same position.
    const char* text = lookup(table, at(pos));
    if (text == nullptr) return false;
    description += text;
    ++pos;
    return true;
  }

  // Gender, number and state, each optional, in that order.
  std::string nominal(std::size_t& pos) const {
    // Example: at "mpa" this yields " masculine plural absolute" and moves pos three further on;
    // at "3ms" nothing matches and pos stays put.
    std::string d;
    take(kGenders, pos, d);
    take(kNumbers, pos, d);
    take(kStates, pos, d);
    return d;
  }

  // Takes pos by value, so callers must give the suffix start explicitly. decodeVerb calls nominal
  // instead, so its suffixes follow whatever was consumed.
  void nominalLine(std::size_t pos) { detail(nominal(pos)); }

  // Each pass reads one suffix group: an optional 'X', then person, gender, number and special
  // form, then an optional "{1}" mood or "{2}" marker. Example: "3ms" at the end of "vqp3ms" gives
  // " 3rd person masculine singular" and pos 6, which ends the loop.
  void suffixes(std::size_t pos) {
    while (pos < part_.size()) {
      const std::size_t start = pos;
      const char* indent = kIndent;
      if (at(pos) == 'X') {
        indent = kSuffixIndent;
        ++pos;
      }
      std::string d;
      take(kPersons, pos, d);
      take(kSuffixGenders, pos, d);
      take(kSuffixNumbers, pos, d);
      take(kSpecialForms, pos, d);
      // Compares with min so the subtraction cannot wrap when pos has already run past the end.
      // That happens after a "{1}" group followed by fewer than two letters.
      if (part_.size() - std::min(pos, part_.size()) >= 3) {
        const std::string_view group = part_.substr(pos, 3);
        if (group == "{1}") {
          if (const char* mood = lookup(kMoods, at(pos + 3))) d += mood;
          if (const char* use = lookup(kMoodUses, at(pos + 4))) d += use;
          pos += 5;
        } else if (group == "{2}") {
          d += " consecutive perfect";
          pos += 3;
        }
      }
      detail(d, indent);
      // A character outside the format would never be read: the part ends there.
      if (pos == start) break;
    }
  }

 private:
  std::string_view part_;
  std::vector<std::string>& lines_;
};

void decodeNoun(PartReader& r) {
  r.heading("Noun");
  switch (r.at(1)) {
    case 'c':
    case 'g':
      // The case labels guarantee that r.at(1) is 'c' or 'g' here. Nominal features sit at
      // positions 2 to 4, and suffixes start at 5 whether or not those features were present.
      r.detail(r.at(1) == 'c' ? " common" : " gentilic");
      r.nominalLine(2);
      r.suffixes(5);
      break;
    case 'p':
      r.detail(" proper name");
      if (r.at(2) == 'i') {
        r.detail(" interrogative");
        r.suffixes(3);
      } else {
        r.suffixes(2);
      }
      break;
    default:
      break;
  }
}

void decodePronoun(PartReader& r) {
  r.heading("Pronoun");
  // Only independent pronouns get a detail line; for any other second character the part yields
  // just the heading.
  if (r.at(1) != 'i') return;
  std::string d = " independent";
  if (r.at(2) == 'i') {
    d += " interrogative";
  } else if (const char* person = lookup(kPersons, r.at(2))) {
    d += person;
  }
  // Person (or interrogative), gender and number are read at fixed positions 2, 3 and 4. A missing
  // one is skipped without shifting the others.
  if (const char* gender = lookup(kSuffixGenders, r.at(3))) d += gender;
  if (const char* number = lookup(kSuffixNumbers, r.at(4))) d += number;
  r.detail(d);
  r.suffixes(5);
}

void decodeVerb(PartReader& r, bool aramaic) {
  r.heading("Verb");
  // A code of two characters or fewer carries no stem or conjugation, so only the heading is
  // added.
  if (r.size() <= 2) return;
  std::string d;
  // Example: "vqp3ms" gives " qal" and then " perfect" on one line. The Aramaic "%vNp3ms" reaches
  // here as "vNp3ms" with aramaic set and gives " peal".
  const char* stem = aramaic ? lookup(kAramaicStems, r.at(1)) : lookup(kHebrewStems, r.at(1));
  if (stem) d += stem;
  std::size_t pos = 2;
  r.take(kConjugations, pos, d);
  r.detail(d);
  const std::string features = r.nominal(pos);
  r.detail(features);
  r.suffixes(pos);
}

}  // namespace

void ParsingDecoder::decode(std::string_view code, std::vector<std::string>& lines) const {
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = code.find(kMorphemeSeparator, start);
    // With no further separator the length is npos, so substr takes the rest. An empty code, a
    // trailing separator or two adjacent separators produce empty parts, which decodePart drops.
    decodePart(code.substr(start, dot == std::string_view::npos ? dot : dot - start), lines);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
}

void ParsingDecoder::decodePart(std::string_view part, std::vector<std::string>& lines) const {
  // A leading '%' marks Aramaic. It is stripped so that the class letter is at index 0, and only
  // verbs use the flag.
  const bool aramaic = !part.empty() && part.front() == '%';
  if (aramaic) part.remove_prefix(1);
  // Nothing, not even a heading, is appended for an empty part.
  if (part.empty()) return;
  PartReader r(part, lines);

  // Positions are 0-based here: index 1 is the code's second character.
  switch (part.front()) {
    case 'P': {
      r.heading("Particle");
      const char* kind = lookup(kParticles, r.at(1));
      // An unknown particle letter gives an empty description, which detail drops, leaving just
      // the heading.
      r.detail(kind ? kind : "");
      r.suffixes(2);
      break;
    }
    case 'a':
      r.heading("Adjective");
      // Features sit at positions 1 to 3, and suffixes start at 4.
      r.nominalLine(1);
      r.suffixes(4);
      break;
    case 'n':
      decodeNoun(r);
      break;
    case 'p':
      decodePronoun(r);
      break;
    case 'u':
      // A second character other than 'c' or 'o' leaves no heading, yet the detail and suffix
      // lines below are still appended.
      if (r.at(1) == 'c')
        r.heading("cardinal");
      else if (r.at(1) == 'o')
        r.heading("ordinal");
      r.nominalLine(2);
      r.suffixes(5);
      break;
    case 'v':
      decodeVerb(r, aramaic);
      break;
    case 'x':
      r.heading("Paragraph");
      break;
    default:
      break;
  }
}

}  // namespace kov
