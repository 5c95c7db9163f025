// Parser of the layout files: a line tokenizer (words, key=value, quoted strings) and one
// handler per statement.
#include "platform/report/layout_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "xbase/field.h"
#include "xbase/table_files.h"

namespace report {

// The sizes are portrait ones and landscape swaps them: a4 is 595.28 wide upright and 841.89 wide
// in landscape. A size that is neither legal nor a4 counts as letter.
double PageSpec::width() const {
  double w = 612, h = 792;
  if (size == "legal") h = 1008;
  if (size == "a4") { w = 595.28; h = 841.89; }
  return orientation == Orientation::Portrait ? w : h;
}
// Repeats the paper table of width(), so a new size has to be added to both.
double PageSpec::height() const {
  double w = 612, h = 792;
  if (size == "legal") h = 1008;
  if (size == "a4") { w = 595.28; h = 841.89; }
  return orientation == Orientation::Portrait ? h : w;
}

namespace {

// One piece of a line. size=9 has key "size" and value "9"; a bare word and a quoted string both
// have no key and differ only in `quoted`.
struct Token {
  std::string key;    // empty for a bare word or string
  std::string value;
  bool quoted = false;
};

// Holds the state of one parse. The handlers write into `layout_` as they go, and `line_` has to
// name the current statement before anything can fail.
class Parser {
 public:
  Parser(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

  // Tokenizes the text, runs the statements in file order, then checks the rules that span several
  // statements. A handler for a block returns the index of the line after its 'end'; for the other
  // statements the loop steps on by one.
  Layout run() {
    layout_.file = file_;
    std::string stem = std::filesystem::path(file_).stem().string();
    layout_.name = stem;
    // The whole text is tokenized first, so an unclosed quote on the last line is reported before
    // a wrong statement on the first.
    splitLines();
    size_t i = 0;
    bool sawKind = false;
    while (i < lines_.size()) {
      auto& [no, toks] = lines_[i];
      line_ = no;
      // toks[0] exists because lines without tokens are not stored.
      const std::string head = xbase::lowerAscii(toks[0].value);
      if (toks[0].quoted || !toks[0].key.empty()) fail("a statement must begin with a word");
      if (head == "layout") {
        expectArgs(toks, 2);
        std::string k = xbase::lowerAscii(toks[1].value);
        if (k == "report") layout_.kind = LayoutKind::Report;
        else if (k == "labels") layout_.kind = LayoutKind::Labels;
        else fail("layout must be 'report' or 'labels', not '" + toks[1].value + "'");
        sawKind = true;
        ++i;
      } else if (head == "title") {
        expectArgs(toks, 2);
        layout_.title = toks[1].value;
        ++i;
      } else if (head == "page") {
        parsePage(toks);
        ++i;
      } else if (head == "font") {
        // Elements copy this font when they are parsed, so a font statement affects only the bands
        // that follow it.
        applyFont(layout_.font, toks, 1, true);
        ++i;
      } else if (head == "labels") {
        parseLabels(toks);
        ++i;
      } else if (head == "total") {
        parseTotal(toks);
        ++i;
      } else if (head == "band") {
        if (toks.size() < 2 || toks[1].quoted || !toks[1].key.empty()) fail("band needs a kind");
        std::string k = xbase::lowerAscii(toks[1].value);
        Band* b = nullptr;
        BandKind kind{};
        if (k == "reportheader") { b = &layout_.reportHeader; kind = BandKind::ReportHeader; }
        else if (k == "pageheader") { b = &layout_.pageHeader; kind = BandKind::PageHeader; }
        else if (k == "detail") { b = &layout_.detail; kind = BandKind::Detail; }
        else if (k == "pagefooter") { b = &layout_.pageFooter; kind = BandKind::PageFooter; }
        else if (k == "reportfooter") { b = &layout_.reportFooter; kind = BandKind::ReportFooter; }
        else fail("unknown band '" + toks[1].value + "'");
        // parseBand sets `present`, which makes a second band of the same kind show up here, even
        // if the first one was empty.
        if (b->present) fail("band " + k + " is given twice");
        i = parseBand(i, 2, kind, *b);
      } else if (head == "group") {
        i = parseGroup(i);
      } else if (head == "end") {
        fail("'end' without a band or group");
      } else {
        fail("unknown statement '" + toks[0].value + "'");
      }
    }
    if (!sawKind) {
      line_ = lines_.empty() ? 1 : lines_.front().first;
      fail("the file must say 'layout report' or 'layout labels'");
    }
    check();
    return layout_;
  }

 private:
  // Since this does not return, callers need no return value after it, as in yesNo and parseBand.
  [[noreturn]] void fail(const std::string& msg) const {
    throw LayoutError(file_ + ":" + std::to_string(line_) + ": " + msg);
  }

  // Stores the lines that have tokens under their number in the file, counted from 1. Blank and
  // comment lines are counted but dropped, so an index into `lines_` is not a line number.
  void splitLines() {
    int no = 0;
    size_t pos = 0;
    while (pos <= text_.size()) {
      size_t nl = text_.find('\n', pos);
      std::string_view ln = text_.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
      ++no;
      // Set before tokenizing, because tokenize can fail and the message takes its number from
      // here.
      line_ = no;
      auto toks = tokenize(ln);
      if (!toks.empty()) lines_.emplace_back(no, std::move(toks));
      if (nl == std::string_view::npos) break;
      pos = nl + 1;
    }
  }

  std::vector<Token> tokenize(std::string_view ln) {
    std::vector<Token> out;
    size_t i = 0;
    // Starts with `i` on the opening quote and leaves it just past the closing one. A backslash is
    // dropped only before a quote or another backslash, so "a\b" keeps its backslash while "a\"b"
    // gives a"b.
    auto readQuoted = [&](std::string& dst) {
      ++i;  // opening quote
      while (true) {
        if (i >= ln.size()) fail("a quoted text is not closed");
        char c = ln[i++];
        if (c == '"') break;
        if (c == '\\' && i < ln.size() && (ln[i] == '"' || ln[i] == '\\')) c = ln[i++];
        dst += c;
      }
    };
    while (i < ln.size()) {
      char c = ln[i];
      if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
      // Reached only where a token would begin. The # in fill=#e0e0e0 is read as part of the value
      // and does not start a comment.
      if (c == '#' ) break;
      Token t;
      if (c == '"') {
        readQuoted(t.value);
        t.quoted = true;
      } else {
        std::string word;
        while (i < ln.size() && ln[i] != ' ' && ln[i] != '\t' && ln[i] != '\r' && ln[i] != '=' && ln[i] != '"') word += ln[i++];
        // The word ends at the first '='. An unquoted value then runs to the next blank and may
        // hold more '=' signs; a value with blanks needs quotes.
        if (i < ln.size() && ln[i] == '=') {
          ++i;
          t.key = xbase::lowerAscii(word);
          if (t.key.empty()) fail("'=' without a name before it");
          if (i < ln.size() && ln[i] == '"') {
            readQuoted(t.value);
            t.quoted = true;
          } else {
            while (i < ln.size() && ln[i] != ' ' && ln[i] != '\t' && ln[i] != '\r') t.value += ln[i++];
          }
        } else {
          t.value = word;
          if (i < ln.size() && ln[i] == '"') fail("a quote may not follow '" + word + "' directly");
        }
      }
      out.push_back(std::move(t));
    }
    return out;
  }

  // `n` counts the statement word too, so 'title' with one value asks for 2.
  void expectArgs(const std::vector<Token>& toks, size_t n) {
    if (toks.size() != n) fail("'" + toks[0].value + "' takes " + std::to_string(n - 1) + " value(s)");
  }

  // Converts to points: 0.5in gives 36 and 2.54cm gives 72. A number without a unit is taken as
  // points already.
  double length(const std::string& v, const std::string& what) {
    std::string s = xbase::lowerAscii(v);
    double factor = 1;
    // Cuts the unit off `s` when it matches, so only the number is left to convert. The suffix
    // must be shorter than the text: a lone "in" stays whole and is then refused as a number.
    auto ends = [&](std::string_view suf) {
      if (s.size() > suf.size() && s.compare(s.size() - suf.size(), suf.size(), suf) == 0) {
        s.resize(s.size() - suf.size());
        return true;
      }
      return false;
    };
    if (ends("in")) factor = 72;
    else if (ends("mm")) factor = 72 / 25.4;
    else if (ends("cm")) factor = 72 / 2.54;
    else if (ends("pt")) factor = 1;
    double d = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    // The number must use up the whole text, so "12mmx" or "1 2" fails instead of being read as 12
    // or 1.
    if (ec != std::errc() || p != s.data() + s.size() || s.empty())
      fail(what + " '" + v + "' is not a length (like 0.5in, 12mm, 36pt)");
    if (d < 0) fail(what + " may not be negative");
    return d * factor;
  }

  // Both bounds are allowed values. Trailing characters and a number too large for int get the
  // same message as one out of range.
  int integer(const std::string& v, const std::string& what, int lo, int hi) {
    int n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || p != v.data() + v.size() || n < lo || n > hi)
      fail(what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return n;
  }

  bool yesNo(const std::string& v, const std::string& what) {
    std::string s = xbase::lowerAscii(v);
    if (s == "yes" || s == "true" || s == "y") return true;
    if (s == "no" || s == "false" || s == "n") return false;
    fail(what + " must be yes or no");
  }

  // Settings that are not named keep their present value, so a second page statement changes only
  // what it mentions.
  void parsePage(const std::vector<Token>& toks) {
    for (size_t k = 1; k < toks.size(); ++k) {
      const Token& t = toks[k];
      std::string v = xbase::lowerAscii(t.value);
      if (t.key == "size") {
        if (v != "letter" && v != "legal" && v != "a4") fail("page size must be letter, legal or a4");
        layout_.page.size = v;
      } else if (t.key == "orientation") {
        if (v == "portrait") layout_.page.orientation = Orientation::Portrait;
        else if (v == "landscape") layout_.page.orientation = Orientation::Landscape;
        else fail("orientation must be portrait or landscape");
      } else if (t.key == "margins") {
        std::vector<double> m;
        std::stringstream ss(t.value);
        std::string part;
        while (std::getline(ss, part, ',')) m.push_back(length(part, "margin"));
        // One length stands for all four sides: margins=0.5in becomes 36,36,36,36. Two or three
        // lengths are refused below.
        if (m.size() == 1) m = {m[0], m[0], m[0], m[0]};
        if (m.size() != 4) fail("margins take one length or four (left,top,right,bottom)");
        layout_.page.marginLeft = m[0];
        layout_.page.marginTop = m[1];
        layout_.page.marginRight = m[2];
        layout_.page.marginBottom = m[3];
      } else {
        fail("unknown page setting '" + (t.key.empty() ? t.value : t.key) + "'");
      }
    }
  }

  // Font attributes among `toks` from `from`; with `only` every token must be one of them.
  void applyFont(FontSpec& f, const std::vector<Token>& toks, size_t from, bool only) {
    for (size_t k = from; k < toks.size(); ++k) {
      const Token& t = toks[k];
      // The token is applied before `only` is looked at, so a bad value for a known font key fails
      // either way.
      if (!applyFontToken(f, t) && only) fail("unknown font setting '" + (t.key.empty() ? t.value : t.key) + "'");
    }
  }

  // Returns false for a key that is no font setting and leaves it to the caller to refuse it. A
  // font key with a bad value fails here.
  bool applyFontToken(FontSpec& f, const Token& t) {
    if (t.key == "family") {
      if (t.value.empty()) fail("family may not be empty");
      f.family = t.value;
    } else if (t.key == "size") {
      // Goes through length, so units work here too: 0.125in is 9 points.
      double d = length(t.value, "font size");
      if (d < 1 || d > 200) fail("font size must be from 1 to 200 points");
      f.size = d;
    } else if (t.key == "style") {
      // A style replaces the inherited one as a whole. With a bold default font, style=italic
      // gives italic without bold, and style=normal clears all three.
      f.bold = f.italic = f.underline = false;
      std::stringstream ss(xbase::lowerAscii(t.value));
      std::string part;
      while (std::getline(ss, part, ',')) {
        if (part == "bold") f.bold = true;
        else if (part == "italic") f.italic = true;
        else if (part == "underline") f.underline = true;
        else if (part != "normal") fail("style takes bold, italic, underline or normal");
      }
    } else {
      return false;
    }
    return true;
  }

  void parseLabels(const std::vector<Token>& toks) {
    LabelSpec& l = layout_.labels;
    for (size_t k = 1; k < toks.size(); ++k) {
      const Token& t = toks[k];
      if (t.key == "columns") l.columns = integer(t.value, "columns", 1, 20);
      else if (t.key == "rows") l.rows = integer(t.value, "rows", 1, 100);
      else if (t.key == "width") l.width = length(t.value, "label width");
      else if (t.key == "height") l.height = length(t.value, "label height");
      else if (t.key == "hgap") l.hgap = length(t.value, "hgap");
      else if (t.key == "vgap") l.vgap = length(t.value, "vgap");
      else if (t.key == "fill") {
        std::string v = xbase::lowerAscii(t.value);
        if (v == "across") l.fill = FillOrder::Across;
        else if (v == "down") l.fill = FillOrder::Down;
        else fail("fill must be across or down");
      } else fail("unknown labels setting '" + (t.key.empty() ? t.value : t.key) + "'");
    }
    // Tested after the loop, so the settings can come in any order. Both sizes start at 0, which
    // catches a missing one as well as a zero.
    if (l.width <= 0 || l.height <= 0) fail("labels need a width and a height");
    // Line numbers start at 1, so 0 means that no labels statement was seen. check() uses the
    // value both as a flag and as the line for its messages.
    sawLabels_ = line_;
  }

  void parseTotal(const std::vector<Token>& toks) {
    if (toks.size() < 2 || toks[1].quoted || !toks[1].key.empty()) fail("total needs a name");
    Total t;
    t.name = toks[1].value;
    t.line = line_;
    // A total starts as Sum, so the flag is needed to tell a given kind from the default.
    bool kind = false;
    for (size_t k = 2; k < toks.size(); ++k) {
      const Token& tk = toks[k];
      std::string v = xbase::lowerAscii(tk.value);
      if (tk.key == "kind") {
        static const std::map<std::string, TotalKind> kinds = {
            {"sum", TotalKind::Sum}, {"count", TotalKind::Count}, {"avg", TotalKind::Avg},
            {"min", TotalKind::Min}, {"max", TotalKind::Max}};
        auto it = kinds.find(v);
        if (it == kinds.end()) fail("total kind must be sum, count, avg, min or max");
        t.kind = it->second;
        kind = true;
      } else if (tk.key == "expr") {
        t.expr = tk.value;
      } else if (tk.key == "reset") {
        if (v == "report") t.reset = ResetScope::Report;
        else if (v == "page") t.reset = ResetScope::Page;
        else if (v.rfind("group:", 0) == 0 && v.size() > 6) {
          t.reset = ResetScope::Group;
          t.group = tk.value.substr(6);
        } else fail("reset must be report, page or group:NAME");
      } else fail("unknown total setting '" + (tk.key.empty() ? tk.value : tk.key) + "'");
    }
    if (!kind) fail("total " + t.name + " needs kind=");
    // Only a count makes sense without an expression; the other kinds need a value to work on.
    if (t.expr.empty() && t.kind != TotalKind::Count) fail("total " + t.name + " needs expr=");
    for (const Total& o : layout_.totals)
      if (xbase::equalsNoCase(o.name, t.name)) fail("total " + t.name + " is defined twice");
    layout_.totals.push_back(std::move(t));
  }

  // Band statement at lines_[i], its settings from token `from`; reads elements up to 'end'.
  size_t parseBand(size_t i, size_t from, BandKind kind, Band& band) {
    band.kind = kind;
    band.present = true;
    const auto& toks = lines_[i].second;
    // Tracks that the setting was given, not its value: height=0 is accepted, a missing height is
    // not.
    bool height = false;
    // `from` skips the words that name the band: two in "band detail height=1in", one in "header
    // height=1in".
    for (size_t k = from; k < toks.size(); ++k) {
      if (toks[k].key == "height") {
        band.height = length(toks[k].value, "band height");
        height = true;
      } else fail("unknown band setting '" + (toks[k].key.empty() ? toks[k].value : toks[k].key) + "'");
    }
    if (!height) fail("band needs height=");
    for (++i; i < lines_.size(); ++i) {
      // parseElement copies this number into the element, so it has to be set before the call.
      line_ = lines_[i].first;
      const auto& el = lines_[i].second;
      std::string head = xbase::lowerAscii(el[0].value);
      // The token must be the bare word; a quoted "end" or one in a key=value pair does not close
      // the band.
      if (head == "end" && el[0].key.empty() && !el[0].quoted) {
        if (el.size() != 1) fail("'end' takes nothing after it");
        return i + 1;
      }
      band.elements.push_back(parseElement(el));
    }
    fail("band is not closed with 'end'");
  }

  Element parseElement(const std::vector<Token>& toks) {
    Element e;
    e.line = line_;
    // Starts from the layout's font as it stands now; the element's own family, size and style
    // then override parts of it.
    e.font = layout_.font;
    std::string head = xbase::lowerAscii(toks[0].value);
    if (toks[0].quoted || !toks[0].key.empty()) fail("an element must begin with its kind");
    if (head == "text") e.kind = ElementKind::Text;
    else if (head == "field") e.kind = ElementKind::Field;
    else if (head == "line") e.kind = ElementKind::Line;
    else if (head == "box") e.kind = ElementKind::Box;
    else if (head == "picture") e.kind = ElementKind::Picture;
    else fail("unknown element '" + toks[0].value + "'");
    // Separate from the text itself, so that text "" counts as given.
    bool hasText = false;
    for (size_t k = 1; k < toks.size(); ++k) {
      const Token& t = toks[k];
      // The one token allowed without a key is a single quoted text in a text element. A second
      // one, or a stray bare word, fails.
      if (t.key.empty()) {
        if (t.quoted && e.kind == ElementKind::Text && !hasText) {
          e.text = t.value;
          hasText = true;
          continue;
        }
        fail("unexpected '" + t.value + "'");
      }
      // Most keys are tested together with the element's kind, so format= on a box drops through
      // to the unknown setting error. For text and field, the font keys are tried last, and
      // applyFontToken has already done the work when its branch is taken.
      if (t.key == "x") e.x = length(t.value, "x");
      else if (t.key == "y") e.y = length(t.value, "y");
      else if (t.key == "w") e.w = length(t.value, "w");
      else if (t.key == "h") e.h = length(t.value, "h");
      else if (t.key == "expr" && (e.kind == ElementKind::Field || e.kind == ElementKind::Picture)) e.expr = t.value;
      else if (t.key == "format" && e.kind == ElementKind::Field) e.format = t.value;
      else if (t.key == "heading" && e.kind == ElementKind::Field) e.heading = t.value;
      else if (t.key == "grow" && e.kind == ElementKind::Field) e.grow = yesNo(t.value, "grow");
      else if (t.key == "width" && (e.kind == ElementKind::Line || e.kind == ElementKind::Box)) e.penWidth = length(t.value, "width");
      else if (t.key == "fill" && e.kind == ElementKind::Box) {
        // The length is tested first, which makes the reads of the first character and the digits
        // after it valid.
        if (!(t.value.size() == 7 && t.value[0] == '#' &&
              std::all_of(t.value.begin() + 1, t.value.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })))
          fail("fill must be a colour like #e0e0e0");
        e.fill = t.value;
      } else if (t.key == "align" && (e.kind == ElementKind::Text || e.kind == ElementKind::Field)) {
        std::string v = xbase::lowerAscii(t.value);
        if (v == "left") e.align = HAlign::Left;
        else if (v == "center" || v == "centre") e.align = HAlign::Center;
        else if (v == "right") e.align = HAlign::Right;
        else fail("align must be left, center or right");
      } else if ((e.kind == ElementKind::Text || e.kind == ElementKind::Field) && applyFontToken(e.font, t)) {
      } else fail("unknown setting '" + t.key + "' for " + head);
    }
    if ((e.kind == ElementKind::Field || e.kind == ElementKind::Picture) && e.expr.empty()) fail(head + " needs expr=");
    if (e.kind == ElementKind::Text && !hasText) fail("text needs a quoted text");
    if (e.kind != ElementKind::Line && (e.w <= 0 || e.h <= 0)) fail(head + " needs w= and h=");
    // A line may lack one dimension but not both: w alone draws it across, h alone draws it down.
    // The other kinds need an area.
    if (e.kind == ElementKind::Line && e.w <= 0 && e.h <= 0) fail("line needs w= or h=");
    return e;
  }

  // Builds the group in a local variable and adds it to the layout only at its 'end'. Groups thus
  // stand in file order, and the reader of the layout takes the first as the outermost.
  size_t parseGroup(size_t i) {
    const auto& toks = lines_[i].second;
    if (toks.size() < 2 || toks[1].quoted || !toks[1].key.empty()) fail("group needs a name");
    Group g;
    g.name = toks[1].value;
    g.line = line_;
    for (size_t k = 2; k < toks.size(); ++k) {
      const Token& t = toks[k];
      if (t.key == "key") g.key = t.value;
      else if (t.key == "newpage") g.newPage = yesNo(t.value, "newpage");
      else if (t.key == "repeatheader") g.repeatHeader = yesNo(t.value, "repeatheader");
      else fail("unknown group setting '" + (t.key.empty() ? t.value : t.key) + "'");
    }
    if (g.key.empty()) fail("group " + g.name + " needs key=");
    for (const Group& o : layout_.groups)
      if (xbase::equalsNoCase(o.name, g.name)) fail("group " + g.name + " is defined twice");
    // No step in the loop header, because parseBand returns the index of the line after the band's
    // own 'end'. Stepping again would skip a line.
    for (++i; i < lines_.size();) {
      line_ = lines_[i].first;
      const auto& el = lines_[i].second;
      std::string head = xbase::lowerAscii(el[0].value);
      if (head == "end" && el.size() == 1) {
        layout_.groups.push_back(std::move(g));
        return i + 1;
      }
      if (head == "header") {
        // Either band may be left out, and they may come in either order, but each at most once.
        if (g.header.present) fail("group " + g.name + " has two headers");
        i = parseBand(i, 1, BandKind::GroupHeader, g.header);
      } else if (head == "footer") {
        if (g.footer.present) fail("group " + g.name + " has two footers");
        i = parseBand(i, 1, BandKind::GroupFooter, g.footer);
      } else {
        fail("a group holds 'header' and 'footer' bands, not '" + el[0].value + "'");
      }
    }
    fail("group " + g.name + " is not closed with 'end'");
  }

  // Holds the rules that need the whole file, so a total may name a group defined further down and
  // labels may come before page. `line_` still points at the last statement here, so it is moved
  // to the line to blame before a failure.
  void check() {
    for (const Total& t : layout_.totals) {
      if (t.reset != ResetScope::Group) continue;
      bool found = std::any_of(layout_.groups.begin(), layout_.groups.end(),
                               [&](const Group& g) { return xbase::equalsNoCase(g.name, t.group); });
      if (!found) {
        line_ = t.line;
        fail("total " + t.name + " resets by group '" + t.group + "', which the layout does not define");
      }
    }
    if (layout_.kind == LayoutKind::Labels) {
      line_ = sawLabels_;
      if (!sawLabels_) { line_ = 1; fail("a label layout needs a 'labels' statement"); }
      if (!layout_.groups.empty()) { line_ = layout_.groups.front().line; fail("a label layout has no groups"); }
      const PageSpec& p = layout_.page;
      const LabelSpec& l = layout_.labels;
      // There is one gap less than there are labels. Three columns of 189 points with gaps of 9
      // need 3 * 189 + 2 * 9 = 585 points, which fit a letter page with margins of 13.5 on each
      // side. The extra half point below absorbs rounding from converted units.
      double needW = l.columns * l.width + (l.columns - 1) * l.hgap;
      double needH = l.rows * l.height + (l.rows - 1) * l.vgap;
      if (needW > p.width() - p.marginLeft - p.marginRight + 0.5 || needH > p.height() - p.marginTop - p.marginBottom + 0.5)
        fail("the labels do not fit on the page inside its margins");
    } else if (sawLabels_) {
      line_ = sawLabels_;
      fail("'labels' belongs in a label layout ('layout labels')");
    }
    // The detail band is required for both kinds of layout; its elements may be empty.
    if (!layout_.detail.present) { line_ = lines_.empty() ? 1 : lines_.back().first; fail("the layout has no detail band"); }
    const PageSpec& p = layout_.page;
    if (p.marginLeft + p.marginRight >= p.width() || p.marginTop + p.marginBottom >= p.height()) {
      line_ = 1;
      fail("the margins leave no room on the page");
    }
    if (layout_.kind == LayoutKind::Report) {
      // What remains for the bands between page header and footer. Letter with margins of 36
      // leaves 720 points; a header of 72 and a footer of 36 bring that to 612.
      double body = p.height() - p.marginTop - p.marginBottom - layout_.pageHeader.height - layout_.pageFooter.height;
      if (body < 1) { line_ = 1; fail("the page header and footer leave no room for the report"); }
    }
  }

  // A view, so the caller's text must outlive the parser. The tokens hold copies of their own.
  std::string_view text_;
  std::string file_;
  int line_ = 0;
  int sawLabels_ = 0;
  std::vector<std::pair<int, std::vector<Token>>> lines_;
  Layout layout_;
};

}  // namespace

// The parser is used for one run and dropped, so no state carries over from one layout to the
// next.
Layout parseLayout(std::string_view text, const std::string& fileName) {
  return Parser(text, fileName).run();
}

Layout loadLayoutFile(const std::filesystem::path& path) {
  // Read as bytes, so line ends arrive unchanged; the tokenizer treats a carriage return as a
  // blank.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LayoutError(path.string() + ": the layout file cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  // Messages and the layout's name use the bare file name. The full path replaces it in `file`
  // only after the parse has succeeded.
  Layout l = parseLayout(ss.str(), path.filename().string());
  l.file = path.string();
  return l;
}

}  // namespace report
