#pragma once
// The wrap loop of the re-flow, written once for the editor's UTF-16 lines
// and the filter's bytes (TextUnits.h): it takes tokens one at a time and
// passes each output line on as soon as it is complete. Widths are UTF-16
// units for a fixed pitch (the caller counts each token's), or the measure
// of the editor's font for a variable pitch (UTF-16 only).

#include "LineSink.h"
#include "ListWrapUnit.h"
#include "TextUnits.h"

#include <algorithm>
#include <cstring>
#include <memory>

// What the loop needs of the re-flow's settings and the List Detected
// answer, in the text's units.
template <class Unit>
struct TWrapSettings {
  int WrapWidth = 65;
  bool PreserveBlankLines = false;
  bool IndentParagraphs = false;
  TextUnits::TText<Unit> IndentPrefix;
  qsizetype PrefixWidth = 0;  // of IndentPrefix
  int FirstLineIndent = 4;    // spaces
  bool LeadingBlankLine = false;
  bool KeepQuoteLevels = false;
  bool CountFlowedStuffing = false;
  bool ListAccepted = false;
  bool BlankLineBetweenItems = false;
  int HangingIndent = 0;
  // For a variable pitch: the measure, and the width of WrapWidth "x"s.
  const TTextWidth* Measure = nullptr;
  int XWidth = 0;
};

enum class TWrapKind { Word, BlankLine, Bullet };

template <class View>
class TWrapLoop {
public:
  using Unit = TextUnits::TUnitOf<View>;
  using TUnitView = TextUnits::TView<Unit>;

  TWrapLoop(const TWrapSettings<Unit>& settings, TSink<View>& next)
      : settings_(settings),
        next_(next),
        bareprefix_(TextUnits::WithoutTrailingSpaces(TextUnits::Units(View(settings_.IndentPrefix)))),
        firstLineIndent_(settings.FirstLineIndent, Unit(' ')),
        hangingIndent_(std::clamp(settings.HangingIndent, 0, MaxListItemIndent), Unit(' ')),
        separator_(settings.IndentPrefix) {
    if (settings_.IndentParagraphs)
      separator_ += firstLineIndent_;
    if (settings_.LeadingBlankLine)
      Emit(TUnitView());
  }

  // The commonest turn, a word that fits on the line begun, without the
  // rest of the loop; false when the word needs Take. The line's units run
  // on to lineEnd (a few may be read beyond the word, none written).
  bool Fits(TUnitView word, qsizetype width, const Unit* lineEnd) {
    if (line_.empty() || settings_.Measure || settings_.CountFlowedStuffing ||
        lineWidth_ + width + 1 > settings_.WrapWidth)
      return false;
    line_.appendWord(word.data(), word.size(), lineEnd);
    lineWidth_ += width + 1;
    return true;
  }

  // The room on the line begun for a run of words with single spaces
  // between them, counted in units (fixed pitch, a unit for each
  // character); -1 when the next word needs Fits or Take.
  qsizetype Room() const {
    if (line_.empty() || settings_.Measure || settings_.CountFlowedStuffing)
      return -1;
    return settings_.WrapWidth - lineWidth_ - 1;
  }

  // Such a run that fits in the room, as Fits takes its words one by one.
  void AppendRun(TUnitView run) {
    line_.append(run);
    line_.push(Unit(' '));
    lineWidth_ += qsizetype(run.size()) + 1;
  }

  // One token: its text, its width (fixed pitch), its kind and whether a
  // space followed it.
  void Take(TUnitView text, qsizetype textWidth, TWrapKind kind, bool spaceAfter) {
    const bool breakDue = (LineTooLong(text, textWidth, spaceAfter) && !StaysOnLine(text)) ||
                          (settings_.PreserveBlankLines && kind == TWrapKind::BlankLine) ||
                          (settings_.ListAccepted && kind == TWrapKind::Bullet);
    if (breakDue) {
      FinishLine();
      if (kind == TWrapKind::BlankLine) {
        line_.clear();
        lineWidth_ = 0;
        inList_ = false;
        if (settings_.PreserveBlankLines)
          Emit(Units(separator_));
        return;
      }
      StartLine();
      if (kind == TWrapKind::Bullet) {
        Append(text, textWidth, spaceAfter);
        inList_ = true;
        if (settings_.ListAccepted && settings_.BlankLineBetweenItems && !lastIsBlank_)
          Emit(Units(settings_.IndentPrefix));
        return;
      }
      if (inList_)
        Append(Units(hangingIndent_), hangingIndent_.size(), false);
      Append(text, textWidth, spaceAfter);
      return;
    }
    if (line_.empty()) {
      StartLine();
      if (inList_)
        Append(Units(hangingIndent_), hangingIndent_.size(), false);
      else if (settings_.IndentParagraphs)
        Append(Units(firstLineIndent_), firstLineIndent_.size(), false);
    }
    Append(text, textWidth, spaceAfter);
  }

  void Finish() {
    if (!line_.empty())
      Emit(Built());
    line_.clear();
    next_.Finish();
  }

private:
  static TUnitView Units(const TextUnits::TText<Unit>& text) { return TextUnits::Units(View(text)); }

  // Whether the line being built, with the token and its space, is too long.
  bool LineTooLong(TUnitView text, qsizetype textWidth, bool spaceAfter) {
    if (!settings_.Measure)
      return lineWidth_ + textWidth + (spaceAfter ? 1 : 0) + Stuffing(text, spaceAfter) > settings_.WrapWidth;
    if constexpr (sizeof(Unit) == 2) {
      candidate_.resize(0);
      candidate_ += TextUnits::ViewOf(Built());
      candidate_ += TextUnits::ViewOf(text);
      if (spaceAfter)
        candidate_ += u' ';
      return (*settings_.Measure)(candidate_) > settings_.XWidth;
    }
    return false;
  }

  // The space format=flowed puts before a line that starts with a space or
  // "From ", for the line being built with the token and its space.
  int Stuffing(TUnitView text, bool spaceAfter) const {
    if (!settings_.CountFlowedStuffing)
      return 0;
    Unit head[5];
    size_t n = std::min<size_t>(5, line_.size());
    std::copy_n(line_.data(), n, head);
    const size_t fromText = std::min(5 - n, text.size());
    std::copy_n(text.data(), fromText, head + n);
    n += fromText;
    if (n < 5 && spaceAfter)
      head[n++] = Unit(' ');
    static constexpr Unit From[] = {'F', 'r', 'o', 'm', ' '};
    return (n > 0 && head[0] == Unit(' ')) || (n == 5 && std::equal(head, head + 5, From)) ? 1 : 0;
  }

  // Whether a token that does not fit must still go on the line begun: the
  // line's content (between white space) is not empty, and the token starts
  // with ">" or is "--", or the content is "--".
  bool StaysOnLine(TUnitView text) const {
    if (!settings_.KeepQuoteLevels)
      return false;
    const TUnitView content = Trimmed(Built());
    static constexpr Unit Dashes[] = {'-', '-'};
    const TUnitView dashes(Dashes, 2);
    return !content.empty() && ((!text.empty() && text[0] == Unit('>')) || text == dashes || content == dashes);
  }

  // Without white space at either end, as QString::trimmed: on bytes, the
  // ASCII white space only.
  static TUnitView Trimmed(TUnitView s) {
    const auto white = [](Unit c) {
      if constexpr (sizeof(Unit) == 2)
        return QChar(c).isSpace();
      return c == Unit(' ') || (c >= Unit('\t') && c <= Unit('\r'));
    };
    while (!s.empty() && white(s.front()))
      s.remove_prefix(1);
    while (!s.empty() && white(s.back()))
      s.remove_suffix(1);
    return s;
  }

  void Append(TUnitView text, qsizetype textWidth, bool spaceAfter) {
    line_.append(text);
    lineWidth_ += textWidth;
    if (spaceAfter) {
      line_.push(Unit(' '));
      ++lineWidth_;
    }
  }

  void StartLine() {
    line_.clear();
    line_.append(Units(settings_.IndentPrefix));
    lineWidth_ = settings_.PrefixWidth;
  }

  TUnitView Built() const { return TUnitView(line_.data(), line_.size()); }

  bool IsBarePrefix(TUnitView line) const { return TextUnits::WithoutTrailingSpaces(line) == bareprefix_; }

  void Emit(TUnitView line) {
    next_.Line(TextUnits::ViewOf(line));
    lastIsBlank_ = IsBarePrefix(line);
  }

  // No blank line at the very start or right after a blank line.
  void FinishLine() {
    if (!lastIsBlank_ || !IsBarePrefix(Built()))
      Emit(Built());
  }

  // The line being built. Words are mostly short: a word with a burst of
  // its line after its start is copied as a whole burst, in one move.
  class TLineBuffer {
  public:
    static constexpr size_t Burst = 16 / sizeof(Unit);
    const Unit* data() const { return data_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    void append(TUnitView units) {
      Reserve(units.size());
      if (!units.empty())
        std::memcpy(data_.get() + size_, units.data(), units.size() * sizeof(Unit));
      size_ += units.size();
    }
    // The word and a space.
    void appendWord(const Unit* word, size_t length, const Unit* lineEnd) {
      Reserve(length + Burst);
      if (length <= Burst && size_t(lineEnd - word) >= Burst)
        std::memcpy(data_.get() + size_, word, Burst * sizeof(Unit));
      else if (length > 0)
        std::memcpy(data_.get() + size_, word, length * sizeof(Unit));
      size_ += length;
      data_[size_++] = Unit(' ');
    }
    void push(Unit c) {
      Reserve(1);
      data_[size_++] = c;
    }

  private:
    void Reserve(size_t more) {
      if (size_ + more + 1 <= capacity_)
        return;
      capacity_ = std::max<size_t>(2 * capacity_, size_ + more + 64);
      std::unique_ptr<Unit[]> bigger(new Unit[capacity_]);
      if (size_ > 0)
        std::memcpy(bigger.get(), data_.get(), size_ * sizeof(Unit));
      data_ = std::move(bigger);
    }
    std::unique_ptr<Unit[]> data_;
    size_t size_ = 0, capacity_ = 0;
  };

  const TWrapSettings<Unit> settings_;
  TSink<View>& next_;
  const TUnitView bareprefix_;
  const TextUnits::TText<Unit> firstLineIndent_;
  const TextUnits::TText<Unit> hangingIndent_;
  TextUnits::TText<Unit> separator_;
  TLineBuffer line_;
  qsizetype lineWidth_ = 0;
  bool inList_ = false;
  bool lastIsBlank_ = true;  // the output is empty or ends in a bare prefix
  QString candidate_;
};
