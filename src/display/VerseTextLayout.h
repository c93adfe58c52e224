#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "display/ColorBlend.h"

class QPainter;
class QTextDocument;

namespace kov {

class TextRenderer;

// One measured word of a verse text.
struct LayoutWord {
  std::int32_t start = 0;   // 1-based position in the source
  std::uint8_t length = 0;  // bytes
  std::uint8_t style = 0;   // 1 bold, 2 italic, 4 superscript
  StoredColor color = 0;
  std::int32_t width = 0;
  std::uint8_t raise = 0;
  bool spaceFollows = false;
  bool breakFollows = false;
  bool hitStart = false;  // first word of a search-hit run
};

// The verse text layout engine: turns a verse text with control bytes into measured words, breaks
// them into lines inside a rectangle, justifies full lines and draws them through the renderer's
// font set 0. One instance is shared; each caller sets the inputs it needs before `layout`.
class VerseTextLayout {
 public:
  static constexpr int kMaxWords = 4096;
  static constexpr int kMaxHits = 101;
  static constexpr int kMaxLineTable = 256;
  static constexpr std::size_t kWordBuffer = 1024;
  static constexpr StoredColor kHitColor = 0x0000FF;
  static constexpr StoredColor kSuperscriptGrey = 0x808080;

  explicit VerseTextLayout(TextRenderer& render);

  // --- inputs (pixels on the canvas) ---
  std::string source;  // 8-bit verse text; at most 65535 bytes are read
  int left = 0, top = 0, right = 0;
  int bottom = 0;  // bottom limit; holds the text bottom after a run that laid out text
  int indent = 0;
  int areaLeft = 0, areaRight = 0, filledDownTo = 0;
  int activeLeft = 0, activeRight = 0;
  QPainter* canvas = nullptr;
  StoredColor fontColor = 0;
  int fontSlot = 20;
  StoredColor lineBandColor = 0xFFFFFF;
  StoredColor areaColor = 0xFFFFFF;
  StoredColor clBgInt = 0xFFFFFF;  // faded words blend from it
  int rowGap = 0;                  // the screen row-gap setting; half of it bounds a line band
  bool superscriptKeepsColor = false;
  bool justify = true;
  bool measureOnly = false;
  bool richTextMode = false;
  int firstWord = 1;
  int firstLineToDraw = 0;
  int lineGap = 15;
  int* lineTable = nullptr;  // 256 entries when set

  // --- outputs ---
  std::vector<LayoutWord> words;  // words[0] unused
  int wordCount = 0;
  int continuation = 0;
  std::vector<int> hitXs;
  int hitCount() const { return static_cast<int>(hitXs.size()); }
  int spaceWidth() const { return spaceWidth_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }

  void layout();
  // Pours the word list into a rich-text document at its end, with colors and styles.
  void toRichEdit(QTextDocument& doc);

  static std::string toHtml(const std::string& text);
  static std::string toCellMarkup(const std::string& text);

 private:
  struct LineFit {
    int last = 0;           // the line's last word
    int tokens = 0;         // runs of words the justification may space
    long widths = 0;        // of all its words
    bool overflow = false;  // the next token would not fit
  };

  void flush(bool space, bool lineBreak);
  void breakAndDraw();
  void fillLineBand(QPainter* p, int y);
  LineFit fitLine(int w, int lineStart) const;
  void drawLine(QPainter* p, int w, int last, int lineStart, int y, double gap, bool drawn);

  TextRenderer& render_;
  std::string buffer_;
  int wordStart_ = 0;
  bool pending_ = true;
  bool bold_ = false, italic_ = false, super_ = false, hit_ = false, hitRunStart_ = false;
  int style_ = 0;
  StoredColor color_ = 0;
  int raise_ = 0;
  int lastHeight_ = 0;
  int spaceWidth_ = 0, ascent_ = 0, descent_ = 0;
};

}  // namespace kov
