// The text form of the component stream: tree to text and back, and the
// conversions between the two forms.
// Tested by: tests/ObjectStreamTest.cpp.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/classlib/ObjectStream.h"
#include "platform/classlib/SysUtils.h"
#include "platform/classlib/TextUtils.h"

namespace classlib {

namespace {

// The only NaN pattern written without its bits, as +NaN or -NaN. Every other NaN carries its 16
// hexadecimal digits, so reading it back gives the same bits.
constexpr std::uint64_t QuietNaNBits = 0x7FF8000000000000ull;
constexpr std::uint64_t SignBit = 0x8000000000000000ull;
// The number of bytes per line of binary data, which makes 64 hexadecimal digits a line.
constexpr int HexBytesPerLine = 32;

// --- Writing ---------------------------------------------------------------

std::string FloatText(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  if (std::isnan(v)) {
    if ((bits & ~SignBit) == QuietNaNBits) return (bits & SignBit) ? "-NaN" : "+NaN";
    char hex[17];
    // Sixteen digits and the terminator fill the 17 bytes. The bits include the sign bit, which
    // the reader takes from these digits rather than from the leading '+'.
    std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(bits));
    return std::string("+NaN($") + hex + ")";
  }
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  char buf[40];
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes 1.0 as "1", which gets ".0" below; 1e+20 already has an exponent and is left
  // as it is.
  std::string text(buf, result.ptr);
  // Without a point or an exponent the reader would take it for an integer.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Runs of printable ASCII go in quotes, with each quote doubled; every other byte, including any
// above 126, becomes #n. So it's followed by a line feed becomes 'it''s'#10. The lexer's String
// joins these adjacent parts back into one value.
std::string QuotedText(std::string_view s) {
  // Without this, an empty string would write nothing, and the reader would find no value after
  // '='.
  if (s.empty()) return "''";
  std::string out;
  bool open = false;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 32 && c < 127) {
      if (!open) out += '\'';
      open = true;
      out += ch;
      if (ch == '\'') out += '\'';
    } else {
      if (open) out += '\'';
      open = false;
      out += '#' + std::to_string(c);
    }
  }
  if (open) out += '\'';
  return out;
}

// Builds the text depth-first into one string: the object line, its properties, its children, then
// end, each level indented two spaces deeper.
class TTextWriter {
 public:
  std::string& Text() { return FOut; }

  void Object(const TStreamObject& object, int indent) {
    Indent(indent);
    FOut += "object ";
    if (!object.Name.empty()) FOut += object.Name + ": ";
    FOut += object.ClassName + "\n";
    // Properties come before children, matching the reader, which accepts no property after the
    // first child object.
    Properties(object.Properties, indent + 1, "");
    for (const TStreamObject& child : object.Children) Object(child, indent + 1);
    Indent(indent);
    FOut += "end\n";
  }

 private:
  void Indent(int indent) { FOut.append(static_cast<std::size_t>(indent) * 2, ' '); }

  // Nested objects become dotted names, so every line says whose property it is.
  void Properties(const std::vector<TStreamProperty>& properties, int indent, const std::string& prefix) {
    for (const TStreamProperty& p : properties) {
      // A nested object writes only its leaf properties, as Font.Name = ..., so one with no
      // properties writes no line at all.
      if (p.Value.Type == vaObject) {
        Properties(p.Value.Properties, indent, prefix + p.Name + ".");
        continue;
      }
      Indent(indent);
      FOut += prefix + p.Name + " = ";
      Value(p.Value, indent);
      FOut += "\n";
    }
  }

  // indent is that of the property's line. List items, lines of binary data and collection items
  // go one level deeper.
  void Value(const TStreamValue& v, int indent) {
    switch (v.Type) {
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        // All four integer widths write the same decimal text, so the width does not survive
        // reading back.
        FOut += std::to_string(v.Integer);
        break;
      case vaDouble:
        FOut += FloatText(v.Float);
        break;
      case vaString:
      case vaLString:
        // Both string types write the same quoted form, and the reader gives back vaLString for
        // either.
        FOut += QuotedText(v.Text);
        break;
      case vaIdent:
        // Written bare, so the text must lex back as an identifier or a dotted identifier.
        FOut += v.Text;
        break;
      case vaFalse:
        FOut += "False";
        break;
      case vaTrue:
        FOut += "True";
        break;
      case vaNil:
        FOut += "nil";
        break;
      case vaSet:
        FOut += '[';
        // Names are separated by ", ", as in [fsBold, fsItalic]; an empty set is written [].
        for (std::size_t i = 0; i < v.Names.size(); ++i) FOut += (i ? ", " : "") + v.Names[i];
        FOut += ']';
        break;
      case vaList:
        // Each item goes on its own line, with ')' straight after the last one; an empty list is
        // written ().
        FOut += '(';
        for (const TStreamValue& item : v.Items) {
          FOut += '\n';
          Indent(indent + 1);
          Value(item, indent + 1);
        }
        FOut += ')';
        break;
      case vaBinary: {
        static const char digits[] = "0123456789ABCDEF";
        FOut += '{';
        for (std::size_t i = 0; i < v.Text.size(); ++i) {
          // A line break and indent come before every 32nd byte, starting with the first, so
          // non-empty data starts on its own line. Empty data writes {}.
          if (i % HexBytesPerLine == 0) {
            FOut += '\n';
            Indent(indent + 1);
          }
          const auto c = static_cast<unsigned char>(v.Text[i]);
          FOut += digits[c >> 4];
          FOut += digits[c & 15];
        }
        FOut += '}';
        break;
      }
      case vaCollection:
        // Each item is written as an item ... end block, with its properties one level deeper
        // still.
        FOut += '<';
        for (const TStreamValue& item : v.Items) {
          FOut += '\n';
          Indent(indent + 1);
          FOut += "item\n";
          Properties(item.Properties, indent + 2, "");
          Indent(indent + 1);
          FOut += "end";
        }
        FOut += '>';
        break;
      default:
        // Reached by any type not listed above, such as vaObject as a list item; object properties
        // are flattened before Value is called.
        throw EWriteError("Cannot write the component text: " + ValueTypeText(v.Type) + " in a list");
    }
  }

  std::string FOut;
};

// --- Reading ---------------------------------------------------------------

enum TTokenKind : std::uint8_t { tkEnd, tkIdent, tkInteger, tkFloat, tkString, tkBinary, tkSymbol };

// Text holds the identifier, the decoded bytes of a string or binary data, or the one-character
// symbol. Integer and Float are set only for numbers.
struct TToken {
  TTokenKind Kind = tkEnd;
  // The line the token starts on, used by every error message.
  std::int64_t Line = 1;
  std::string Text;  // identifier, decoded string, binary bytes, or the symbol
  std::int64_t Integer = 0;
  double Float = 0;
};

[[noreturn]] void Fail(std::int64_t line, const std::string& what) {
  throw EParserError("Invalid component text at line " + std::to_string(line) + ": " + what);
}

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

class TLexer {
 public:
  explicit TLexer(std::string_view text) : FText(text) {}

  // Scans on demand into FAhead, so Peek(1) looks one token past the current one without consuming
  // either. Past the end, each scan yields another tkEnd.
  const TToken& Peek(std::size_t ahead = 0) {
    while (FAhead.size() <= ahead) FAhead.push_back(Scan());
    return FAhead[ahead];
  }

  // Moves the token out of the queue, which invalidates any reference returned by an earlier Peek.
  TToken Next() {
    Peek();
    TToken t = std::move(FAhead.front());
    FAhead.pop_front();
    return t;
  }

 private:
  // Gives '\0' past the end, which no character test accepts, so the scanning loops stop there
  // without bounds checks of their own.
  char At(std::size_t i) const { return i < FText.size() ? FText[i] : '\0'; }

  void SkipBlanks() {
    while (FPos < FText.size()) {
      const char c = FText[FPos];
      // Newlines are counted only here and in Binary, because a string may not contain one.
      if (c == '\n') {
        ++FLine;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        break;
      }
      ++FPos;
    }
  }

  TToken Scan() {
    SkipBlanks();
    TToken t;
    t.Line = FLine;
    if (FPos >= FText.size()) return t;
    const char c = FText[FPos];
    if (IsIdentStart(c)) {
      const std::size_t start = FPos;
      while (IsIdentChar(At(FPos))) ++FPos;
      t.Kind = tkIdent;
      t.Text = std::string(FText.substr(start, FPos - start));
    } else if (IsDecimalDigit(c) || ((c == '-' || c == '+') && (IsDecimalDigit(At(FPos + 1)) || IsIdentStart(At(FPos + 1))))) {
      Number(t);
    } else if (c == '\'' || c == '#') {
      String(t);
    } else if (c == '{') {
      Binary(t);
    } else if (std::strchr("=:.,()[]<>", c) != nullptr) {
      t.Kind = tkSymbol;
      t.Text = std::string(1, c);
      ++FPos;
    } else {
      Fail(FLine, "unexpected character " + Shown(c));
    }
    return t;
  }

  static std::string Shown(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127) return std::string("'") + c + "'";
    return "#" + std::to_string(u);
  }

  void Number(TToken& t) {
    const std::size_t start = FPos;
    if (FText[FPos] == '-' || FText[FPos] == '+') ++FPos;
    if (IsIdentStart(At(FPos))) {
      const std::size_t word = FPos;
      while (IsIdentChar(At(FPos))) ++FPos;
      const std::string_view w = FText.substr(word, FPos - word);
      const bool negative = FText[start] == '-';
      t.Kind = tkFloat;
      if (w == "Inf") {
        t.Float = negative ? -HUGE_VAL : HUGE_VAL;
      } else if (w == "NaN") {
        // Starts as the quiet NaN with the written sign. Explicit digits replace all 64 bits, sign
        // included.
        std::uint64_t bits = QuietNaNBits | (negative ? SignBit : 0);
        if (At(FPos) == '(' && At(FPos + 1) == '$') {
          const std::size_t hex = FPos + 2;
          std::size_t end = hex;
          while (HexValue(At(end)) >= 0) ++end;
          const auto r = std::from_chars(FText.data() + hex, FText.data() + end, bits, 16);
          // Needs exactly 16 digits and a closing ')', so +NaN($7FF8000000000001) reads those
          // bits.
          if (r.ec != std::errc() || end - hex != 16 || At(end) != ')')
            Fail(FLine, "a NaN needs 16 hexadecimal digits: +NaN($7FF8000000000001)");
          FPos = end + 1;
        }
        t.Float = std::bit_cast<double>(bits);
        // Digits such as 7FF0000000000000 give an infinity, not a NaN, and are refused.
        if (!std::isnan(t.Float)) Fail(FLine, "the bits of a NaN do not make a NaN");
      } else {
        Fail(FLine, "a number expected, found " + std::string(FText.substr(start, FPos - start)));
      }
      return;
    }
    bool isFloat = false;
    while (IsDecimalDigit(At(FPos))) ++FPos;
    // A point counts only with a digit after it, so "1." lexes as the integer 1 followed by a '.'
    // symbol.
    if (At(FPos) == '.' && IsDecimalDigit(At(FPos + 1))) {
      isFloat = true;
      ++FPos;
      while (IsDecimalDigit(At(FPos))) ++FPos;
    }
    if (At(FPos) == 'e' || At(FPos) == 'E') {
      isFloat = true;
      ++FPos;
      if (At(FPos) == '+' || At(FPos) == '-') ++FPos;
      if (!IsDecimalDigit(At(FPos))) Fail(FLine, "digits expected in the exponent");
      while (IsDecimalDigit(At(FPos))) ++FPos;
    }
    // Refuses text such as 12abc or 1e5x rather than splitting it into a number and an identifier.
    if (IsIdentChar(At(FPos))) Fail(FLine, "a number runs into " + Shown(At(FPos)));
    // from_chars accepts no leading '+', so it is skipped; a '-' is kept.
    const char* first = FText.data() + start + (FText[start] == '+' ? 1 : 0);
    const char* last = FText.data() + FPos;
    if (isFloat) {
      t.Kind = tkFloat;
      // The number readers' own route: a value below the smallest double
      // reads as 0, as a C library reads it, so another writer's stream that
      // holds one is not refused whole.
      if (!TryStrToFloat(std::string_view(first, static_cast<std::size_t>(last - first)), t.Float, '.'))
        Fail(FLine, "the number " + std::string(first, last) + " is out of range");
    } else {
      t.Kind = tkInteger;
      // The whole int64 range reads; 9223372036854775808 and anything beyond it fail.
      const auto r = std::from_chars(first, last, t.Integer);
      if (r.ec != std::errc() || r.ptr != last)
        Fail(FLine, "the integer " + std::string(first, last) + " is out of range");
    }
  }

  // 'text' segments and #n characters, written without blanks between them.
  void String(TToken& t) {
    // Stops at the first character that is neither a quote nor '#'. So 'a'#13#10'b' reads as a,
    // CR, LF, b, while 'a' 'b' makes two tokens.
    t.Kind = tkString;
    while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
      if (FText[FPos] == '#') {
        ++FPos;
        const std::size_t start = FPos;
        while (IsDecimalDigit(At(FPos))) ++FPos;
        unsigned code = 0;
        const auto r = std::from_chars(FText.data() + start, FText.data() + FPos, code);
        // An empty #, a code above 255, or more digits than unsigned holds all fail here.
        if (start == FPos || r.ec != std::errc() || code > 255)
          Fail(FLine, "a character code from #0 to #255 expected");
        t.Text += static_cast<char>(code);
        continue;
      }
      ++FPos;
      while (true) {
        if (FPos >= FText.size() || FText[FPos] == '\n') Fail(FLine, "a string is not closed on its line");
        if (FText[FPos] == '\'') {
          // A doubled quote stands for one quote; a single quote ends the segment.
          if (At(FPos + 1) != '\'') break;
          ++FPos;
        }
        t.Text += FText[FPos++];
      }
      // Steps over the segment's closing quote.
      ++FPos;
    }
  }

  // Reads hexadecimal digits in pairs, in either case, with blanks and line breaks allowed
  // anywhere between them: {0A 1b} reads the bytes 0x0A and 0x1B.
  void Binary(TToken& t) {
    t.Kind = tkBinary;
    ++FPos;
    int high = -1;
    while (true) {
      // Reported at the line where '{' opened, not at the line where the text ended.
      if (FPos >= FText.size()) Fail(t.Line, "binary data is not closed by '}'");
      const char c = FText[FPos++];
      if (c == '}') break;
      if (c == '\n') {
        ++FLine;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r') continue;
      const int v = HexValue(c);
      if (v < 0) Fail(FLine, "a hexadecimal digit expected in binary data, found " + Shown(c));
      if (high < 0) {
        high = v;
      } else {
        t.Text += static_cast<char>(high * 16 + v);
        high = -1;
      }
    }
    if (high >= 0) Fail(FLine, "binary data with an odd number of hexadecimal digits");
  }

  std::string_view FText;
  std::size_t FPos = 0;
  std::int64_t FLine = 1;
  // Tokens scanned but not yet consumed. There are at most two, since the parser peeks at most one
  // token past the current one.
  std::deque<TToken> FAhead;
};

// A recursive descent over the lexer's tokens. It builds the same TStreamObject tree the writer
// prints, marking each object and value with its line and counting it against MaxStreamValues.
class TTextParser {
 public:
  explicit TTextParser(std::string_view text) : FLex(text) {}

  // The whole text must be one object; anything after its end fails.
  TStreamObject Root() {
    TStreamObject root = Object(0);
    if (FLex.Peek().Kind != tkEnd) Fail(FLex.Peek().Line, "text after the end of the object");
    return root;
  }

 private:
  static std::string Describe(const TToken& t) {
    switch (t.Kind) {
      case tkEnd: return "the end of the text";
      case tkIdent: return t.Text;
      case tkInteger: return std::to_string(t.Integer);
      case tkFloat: return "a number";
      case tkString: return "a string";
      case tkBinary: return "binary data";
      case tkSymbol: return "'" + t.Text + "'";
    }
    return "?";
  }

  bool IsWord(const TToken& t, std::string_view word) const { return t.Kind == tkIdent && SameText(t.Text, word); }
  bool IsSymbol(const TToken& t, char c) const { return t.Kind == tkSymbol && t.Text[0] == c; }

  // "end", "object" and "item" close or open blocks unless a property of that
  // name follows ("End = 3", "Object.Width = 2").
  bool IsKeyword(std::string_view word) {
    // Uses two tokens of lookahead: the word, and the symbol after it.
    const TToken& next = FLex.Peek(1);
    return IsWord(FLex.Peek(), word) && !IsSymbol(next, '=') && !IsSymbol(next, '.');
  }

  // Consumes the token only when its kind matches; otherwise it fails, naming what was found.
  TToken Expect(TTokenKind kind, const char* what) {
    if (FLex.Peek().Kind != kind) Fail(FLex.Peek().Line, std::string(what) + " expected, found " + Describe(FLex.Peek()));
    return FLex.Next();
  }

  // Names go into the binary form as short strings.
  std::string Name(const char* what) {
    TToken t = Expect(tkIdent, what);
    if (t.Text.size() > 255) Fail(t.Line, std::string(what) + " longer than 255 characters");
    return std::move(t.Text);
  }

  void ExpectSymbol(char c) {
    if (!IsSymbol(FLex.Peek(), c))
      Fail(FLex.Peek().Line, std::string("'") + c + "' expected, found " + Describe(FLex.Peek()));
    FLex.Next();
  }

  // One count for the whole text, shared across all levels, so a deep text and a wide text fail at
  // the same total.
  void Count(std::int64_t line) {
    if (++FValues > MaxStreamValues) Fail(line, "more than " + std::to_string(MaxStreamValues) + " values");
  }

  // depth is the nesting so far, 0 for the root object; reaching MaxStreamDepth fails.
  void Deeper(int depth, std::int64_t line) {
    if (depth >= MaxStreamDepth)
      Fail(line, "objects or lists nested deeper than " + std::to_string(MaxStreamDepth) + " levels");
  }

  TStreamObject Object(int depth) {
    TStreamObject object;
    object.FromText = true;
    object.Position = FLex.Peek().Line;
    Deeper(depth, object.Position);
    Count(object.Position);
    if (!IsWord(FLex.Peek(), "object")) Fail(object.Position, "'object' expected, found " + Describe(FLex.Peek()));
    FLex.Next();
    std::string first = Name("a class name");
    // "object Name: Class" sets both names, while "object Class" alone leaves Name empty.
    if (IsSymbol(FLex.Peek(), ':')) {
      FLex.Next();
      object.Name = std::move(first);
      object.ClassName = Name("a class name");
    } else {
      object.ClassName = std::move(first);
    }
    while (!IsKeyword("end") && !IsKeyword("object")) Property(object.Properties, depth);
    while (IsKeyword("object")) object.Children.push_back(Object(depth + 1));
    // Properties come first, then children, so a property after a child lands here and fails with
    // 'end' expected.
    if (!IsKeyword("end")) Fail(FLex.Peek().Line, "'end' expected, found " + Describe(FLex.Peek()));
    FLex.Next();
    return object;
  }

  void Property(std::vector<TStreamProperty>& properties, int depth) {
    const std::int64_t line = FLex.Peek().Line;
    // Dotted names nest. Font.Style = [fsBold] at depth 0 makes a path of two, so the depth check
    // and the value are both at depth 2.
    std::vector<std::string> path{Name("a property name")};
    while (IsSymbol(FLex.Peek(), '.')) {
      FLex.Next();
      path.push_back(Name("a property name"));
      Deeper(depth + static_cast<int>(path.size()), line);
    }
    ExpectSymbol('=');
    TStreamValue value = Value(depth + static_cast<int>(path.size()), false);
    Insert(properties, path, 0, std::move(value), line);
  }

  // Consecutive lines of one dotted prefix build one nested object.
  void Insert(std::vector<TStreamProperty>& properties, const std::vector<std::string>& path, std::size_t i,
              TStreamValue value, std::int64_t line) {
    // The value is stored at the last name; each earlier name finds or makes a vaObject group.
    if (i + 1 == path.size()) {
      properties.push_back(TStreamProperty{path[i], std::move(value), line});
      return;
    }
    // Only the last property is merged into. So A.X = 1, B = 2, A.Y = 3 makes two separate groups
    // named A, and each new group counts as a value.
    if (properties.empty() || properties.back().Name != path[i] || properties.back().Value.Type != vaObject) {
      Count(line);
      TStreamProperty group{path[i], MakeValue(vaObject), line};
      group.Value.Position = line;
      properties.push_back(std::move(group));
    }
    Insert(properties.back().Value.Properties, path, i + 1, std::move(value), line);
  }

  TStreamValue Value(int depth, bool inList) {
    // t refers into the lexer's queue, so its line is copied before Next pops it.
    const TToken& t = FLex.Peek();
    const std::int64_t line = t.Line;
    Deeper(depth, line);
    Count(line);
    TStreamValue v;
    switch (t.Kind) {
      case tkInteger: v = MakeInteger(FLex.Next().Integer); break;
      case tkFloat: v = MakeFloat(FLex.Next().Float); break;
      // Every string becomes vaLString, whatever type it was written from.
      case tkString: v = MakeText(vaLString, FLex.Next().Text); break;
      case tkBinary: v = MakeText(vaBinary, FLex.Next().Text); break;
      case tkIdent: v = Ident(); break;
      case tkSymbol: v = Bracketed(depth, inList); break;
      case tkEnd: Fail(line, "a value expected, found the end of the text");
    }
    v.Position = line;
    return v;
  }

  // A set, a list or a collection.
  TStreamValue Bracketed(int depth, bool inList) {
    const TToken open = FLex.Next();
    const char c = open.Text[0];
    TStreamValue v;
    if (c == '[') {
      v.Type = vaSet;
      // Elements are separated by commas with no trailing comma, so [a,] fails at ']'.
      if (!IsSymbol(FLex.Peek(), ']')) {
        while (true) {
          const TToken e = FLex.Next();
          if (e.Kind == tkIdent) {
            v.Names.push_back(e.Text);
          } else if (e.Kind == tkInteger && e.Integer >= 0) {
            v.Names.push_back(std::to_string(e.Integer));
          } else {
            Fail(e.Line, "a set element expected, found " + Describe(e));
          }
          Count(e.Line);
          if (!IsSymbol(FLex.Peek(), ',')) break;
          FLex.Next();
        }
      }
      ExpectSymbol(']');
    } else if (c == '(') {
      v.Type = vaList;
      while (!IsSymbol(FLex.Peek(), ')')) v.Items.push_back(Value(depth + 1, true));
      // Consumes ')'. An unclosed list ends in Value failing at the end of the text.
      FLex.Next();
    } else if (c == '<' && !inList) {
      v.Type = vaCollection;
      while (IsWord(FLex.Peek(), "item")) {
        TStreamValue item = MakeValue(vaObject);
        item.Position = FLex.Next().Line;
        Deeper(depth + 1, item.Position);
        Count(item.Position);
        while (!IsKeyword("end")) {
          // Gives a clearer message than Property would give at the end of the text.
          if (FLex.Peek().Kind == tkEnd) Fail(FLex.Peek().Line, "'end' expected, found the end of the text");
          Property(item.Properties, depth + 1);
        }
        FLex.Next();
        v.Items.push_back(std::move(item));
      }
      // Anything other than item or '>' after the items fails here.
      ExpectSymbol('>');
    } else {
      // Any other symbol, such as '=' or ')', cannot start a value.
      Fail(open.Line, "a value expected, found '" + std::string(1, c) + "'");
    }
    return v;
  }

  TStreamValue Ident() {
    const TToken t = FLex.Next();
    // True, False and nil are the words the writer prints for those types; any other identifier
    // stays vaIdent.
    if (SameText(t.Text, "True")) return MakeValue(vaTrue);
    if (SameText(t.Text, "False")) return MakeValue(vaFalse);
    if (SameText(t.Text, "nil")) return MakeValue(vaNil);
    TStreamValue v = MakeText(vaIdent, t.Text);
    while (IsSymbol(FLex.Peek(), '.')) {
      FLex.Next();
      // Dotted identifiers are joined back together, as in Form1.Button1, and the 255 limit
      // applies to the joined text.
      v.Text += "." + Expect(tkIdent, "an identifier").Text;
    }
    if (v.Text.size() > 255) Fail(t.Line, "an identifier longer than 255 characters");
    return v;
  }

  TLexer FLex;
  std::int64_t FValues = 0;
};

// Everything from the stream's current position to its end; a position past the end gives an empty
// string.
std::string RestOf(TStream& input) {
  const std::int64_t n = std::max<std::int64_t>(input.Size() - input.Position(), 0);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  input.ReadBuffer(bytes.data(), n);
  return bytes;
}

}  // namespace

std::string ObjectToText(const TStreamObject& object) {
  TTextWriter writer;
  writer.Object(object, 0);
  // Moves the writer's buffer out instead of copying it.
  return std::move(writer.Text());
}

TStreamObject ObjectFromText(std::string_view text) { return TTextParser(text).Root(); }

void ObjectBinaryToText(TStream& input, TStream& output) {
  // The whole text is built before the first write, so a value the writer refuses leaves output
  // unwritten.
  const std::string text = ObjectToText(ReadObjectBinary(input));
  output.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

void ObjectTextToBinary(TStream& input, TStream& output) {
  // The rest of input is read whole and parsed before anything is written to output.
  WriteObjectBinary(output, ObjectFromText(RestOf(input)));
}

}  // namespace classlib
