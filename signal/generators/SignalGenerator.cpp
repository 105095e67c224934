// The formula generator: its line records and templates, the preparation of
// its slots and the postfix evaluation of a formula. The waveforms of the
// source lines are in GeneratorWaveforms.cpp.
// Tested by: signal/tests/SignalGeneratorTest.cpp.
#include "signal/generators/SignalGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "numeric/MathCore.h"
#include "signal/core/SignalCollections.h"

namespace sig {

namespace {

// The bytes after Continuous that only a running generator fills.
constexpr std::int32_t RunTimeBytes = 14;
// Where the header record keeps the line count.
constexpr std::int32_t CountOffset = 71;

// Evaluations that do not end by then are given up.
constexpr int MaxPasses = 30;
// Divisors below this are taken as this.
constexpr double GeneratorDivideThreshold = 5.56268464626801E-309;

// Writes Count zero bytes from a buffer one record long, so Count must not exceed
// TFuncSignalLine::RecordSize; the callers pass RunTimeBytes and the two parts of the header
// record around its count.
void WriteZeroLines(classlib::TStream& Stream, std::int32_t Count) {
  const std::array<std::uint8_t, TFuncSignalLine::RecordSize> zeros{};
  Stream.WriteBuffer(zeros.data(), Count);
}

// Skips Count bytes by reading them into a scratch buffer one record long, so Count has the same
// bound as in WriteZeroLines.
void SkipBytes(classlib::TStream& Stream, std::int32_t Count) {
  std::array<std::uint8_t, TFuncSignalLine::RecordSize> skipped{};
  Stream.ReadBuffer(skipped.data(), Count);
}

}  // namespace

// --- TFuncSignalLine and TFuncSignalList -----------------------------------

void TFuncSignalLine::WriteRecord(classlib::TStream& Stream) const {
  // The field order here is the record layout and must stay in step with ReadRecord: five single
  // bytes, the seven doubles, Continuous, then RunTimeBytes of zeros that fill the record.
  Stream.WriteUInt8(Enabled ? 1 : 0);
  Stream.WriteUInt8(Kind);
  Stream.WriteUInt8(SignalType);
  Stream.WriteUInt8(Operator);
  Stream.WriteUInt8(Complex ? 1 : 0);
  for (double p : {P1, P2, P3, P4, P5, P6, P7}) Stream.WriteDouble(p);
  Stream.WriteUInt8(Continuous ? 1 : 0);
  WriteZeroLines(Stream, RunTimeBytes);
}

// Reads the fields in WriteRecord's order; any nonzero byte counts as true, and the run-time bytes
// are skipped so that the next record starts at its own boundary.
TFuncSignalLine TFuncSignalLine::ReadRecord(classlib::TStream& Stream) {
  TFuncSignalLine line;
  line.Enabled = Stream.ReadUInt8() != 0;
  line.Kind = Stream.ReadUInt8();
  line.SignalType = Stream.ReadUInt8();
  line.Operator = Stream.ReadUInt8();
  line.Complex = Stream.ReadUInt8() != 0;
  for (double* p : {&line.P1, &line.P2, &line.P3, &line.P4, &line.P5, &line.P6, &line.P7}) *p = Stream.ReadDouble();
  line.Continuous = Stream.ReadUInt8() != 0;
  SkipBytes(Stream, RunTimeBytes);
  return line;
}

// The list is built in a memory stream and handed to Stream in one write: a header record of zeros
// with the line count as a 32-bit integer at CountOffset, then one record per line. The header's
// three parts, CountOffset, 4 and RecordSize - CountOffset - 4 bytes, add up to one record.
void TFuncSignalList::SaveToStream(classlib::TStream& Stream) {
  classlib::TMemoryStream bytes;
  WriteZeroLines(bytes, CountOffset);
  bytes.WriteInt32(Count());
  WriteZeroLines(bytes, TFuncSignalLine::RecordSize - CountOffset - 4);
  for (const TFuncSignalLine& line : Records()) line.WriteRecord(bytes);
  Stream.WriteBuffer(bytes.Memory(), bytes.Size());
}

void TFuncSignalList::LoadFromStream(classlib::TStream& Stream) {
  const std::int64_t start = Stream.Position();
  try {
    constexpr std::int64_t size = TFuncSignalLine::RecordSize;
    // A stream shorter than one header record is refused before anything is read.
    if (Stream.Size() - start < size)
      numeric::RaiseError("Formula template: " + std::to_string(Stream.Size() - start) +
                          " bytes are too few for its 76-byte header");
    SkipBytes(Stream, CountOffset);
    const std::int32_t count = Stream.ReadInt32();
    SkipBytes(Stream, TFuncSignalLine::RecordSize - CountOffset - 4);
    // The count is checked only after the whole header has been read, so the position is past it;
    // the catch below takes it back to start.
    if (count < 0) numeric::RaiseError("Formula template: negative line count " + std::to_string(count));
    const std::int64_t left = Stream.Size() - Stream.Position();
    // Division rather than count * size, so a huge count cannot overflow the comparison: with 3 *
    // size - 1 bytes left, left / size is 2, so a count of 3 is refused.
    if (count > left / size)
      numeric::RaiseError("Formula template: " + std::to_string(count) + " lines need " + std::to_string(count * size) +
                          " bytes, " + std::to_string(left) + " are left");
    std::vector<TFuncSignalLine> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) lines.push_back(TFuncSignalLine::ReadRecord(Stream));
    // The records are replaced only after every line was read, so a failed load leaves the old
    // lines and, through the catch, the old stream position.
    Records() = std::move(lines);
  } catch (...) {
    Stream.SetPosition(start);
    throw;
  }
}

// --- TSignalSounds ---------------------------------------------------------

const classlib::TClassInfo& TSignalSounds::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalSounds>("TSignalSounds", TStreamTemplates::StaticClassInfo())
          .Creatable()
          .Build();
  return info;
}

// The base class gets a raw pointer to FList; this object owns the list.
TSignalSounds::TSignalSounds() : FList(std::make_unique<TFuncSignalList>()) {
  TStreamTemplates::SetTemplate(FList.get());
}

// The base's pointer is cleared in the destructor body, which runs before FList is destroyed, so
// the base never points at a freed list.
TSignalSounds::~TSignalSounds() { TStreamTemplates::SetTemplate(nullptr); }

// The template is fixed to this object's own list; setting another one is always refused.
void TSignalSounds::SetTemplate(TFuncSignalList*) { numeric::RaiseError("Operation not supported!"); }

// --- TSignalGenerator ------------------------------------------------------

const classlib::TClassInfo& TSignalGenerator::StaticClassInfo() {
  static const classlib::TClassInfo info =
      classlib::TClassBuilder<TSignalGenerator>("TSignalGenerator", TSignal::StaticClassInfo())
          .SubObject("Inputs", [](const TSignalGenerator& g) { return g.Inputs(); })
          .Stored(&TSignalGenerator::InputStored)
          .SubObject("Sounds", [](const TSignalGenerator& g) { return &g.Sounds(); })
          .Property("PhaseUnits", &TSignalGenerator::PhaseUnits, &TSignalGenerator::SetPhaseUnits)
          .TypeName("TPhaseUnits")
          .Names({"puRad", "puDeg"})
          .Creatable()
          .Build();
  return info;
}

TSignalGenerator::TSignalGenerator(classlib::TComponent* AOwner)
    : TSignal(AOwner), FSounds(std::make_unique<TSignalSounds>()) {
  SetMultiChannel(true);
  // Each slot gets its own sample vector; lines are continuous until a template line says
  // otherwise.
  for (TLineSlot& slot : FLineSlots) {
    slot.Vector = std::make_unique<numeric::TVec>();
    slot.Line.Continuous = true;
  }
  SetUsesInputs(false);
}

TSignalGenerator::~TSignalGenerator() {
  // Releases each slot's tone and triangle state and its random state.
  for (TLineSlot& slot : FLineSlots) FreeLine(slot);
  FWorkingList.clear();
}

std::int32_t TSignalGenerator::BlockLength() const {
  // A generator with input lines makes blocks as long as input 0; without inputs it uses its own
  // Length.
  return UsesInputs() ? InputSignal(0).Length() : Length();
}

TSignal& TSignalGenerator::InputSignal(std::int32_t Index) const {
  // Refuses a missing input collection, an index past its count and an entry with no signal.
  if (Inputs() == nullptr || Index >= Inputs()->Count()) numeric::RaiseError("i > Inputs.Count-1");
  TSignal* input = Inputs()->Items(Index)->Input();
  if (input == nullptr) numeric::RaiseError("Inputs[" + std::to_string(Index) + "] = nil!");
  return *input;
}

namespace {

// NaN rates count as equal, so that they do not prepare the slots at every block.
bool SameRate(double A, double B) { return A == B || (std::isnan(A) && std::isnan(B)); }

}  // namespace

void TSignalGenerator::Prepare() {
  // A prepared generator is set up again only when the block length or the sampling rate has
  // changed since the last preparation.
  if (FPrepared) {
    // A block of another length than the slots were made for would not fit,
    // and waveforms set up at another rate would run at the wrong frequency.
    if (BlockLength() == FPreparedLength && SameRate(SamplingFrequency(), FPreparedRate)) return;
    FPrepared = false;
  }
  const TFuncSignalList& lines = FSounds->Template();
  if (lines.Count() > MaxLines) numeric::RaiseError("Max stack size = 21!");
  // Cleared first because InitLine sets it again when it meets an input line; a formula without
  // inputs ends with it false.
  SetUsesInputs(false);
  for (std::int32_t i = 0; i < lines.Count(); ++i) SetupLine(i);
  if (UsesInputs()) {
    // The block takes the inputs' timing; the lines were set up at the
    // generator's own rate before an input line was met.
    const double rate = SamplingFrequency();
    // Taking the inputs' timing may change the sampling rate; the lines were set up at the old
    // one, so they are set up again when it moved.
    TSignal::PrepareUpdate();
    if (!SameRate(rate, SamplingFrequency()))
      for (std::int32_t i = 0; i < lines.Count(); ++i) SetupLine(i);
    const std::int32_t length = BlockLength();
    // Only source lines (Kind 0) take the inputs' block length; operator slots keep their empty
    // vectors.
    for (std::int32_t i = 0; i < lines.Count(); ++i)
      if (FLineSlots[static_cast<std::size_t>(i)].Line.Kind == 0)
        FLineSlots[static_cast<std::size_t>(i)].Vector->SetLength(length);
  }
  FPreparedLength = BlockLength();
  FPreparedRate = SamplingFrequency();
  FPrepared = true;
}

void TSignalGenerator::SetupLine(std::int32_t LineIndex) {
  // Every slot takes Enabled and Kind and is released; lines of a kind other than 0 (source) or 1
  // (operator) stop there with no parameters.
  const TFuncSignalLine& line = FSounds->Template().GetLine(LineIndex);
  if (LineIndex >= MaxLines) numeric::RaiseError("Max stack size = 21!");
  TLineSlot& slot = FLineSlots[static_cast<std::size_t>(LineIndex)];
  slot.Line.Enabled = line.Enabled;
  slot.Line.Kind = line.Kind;
  FreeLine(slot);
  if (line.Kind != 0 && line.Kind != 1) return;
  for (auto p : {&TFuncSignalLine::P1, &TFuncSignalLine::P2, &TFuncSignalLine::P3, &TFuncSignalLine::P4,
                 &TFuncSignalLine::P5, &TFuncSignalLine::P6, &TFuncSignalLine::P7})
    slot.Line.*p = line.*p;
  if (line.Kind == 0) {
    slot.Line.SignalType = line.SignalType;
    slot.Line.Complex = line.Complex;
    slot.Line.Continuous = line.Continuous;
    ShapeVector(slot);
    InitLine(slot);
  } else {
    slot.Line.Operator = line.Operator;
    slot.Vector->SetLength(0);
  }
}

void TSignalGenerator::Resync(std::int32_t LineIndex) {
  if (LineIndex - 1 > FSounds->Template().Count() || LineIndex < 0 || LineIndex >= MaxLines)
    numeric::RaiseError("(TemplateLineIndex-1) > Template.Count");
  // The flag makes the next GenerateLine of this slot release and set it up again, even for a
  // continuous line, then the handler, if set, is told.
  FLineSlots[static_cast<std::size_t>(LineIndex)].Resync = true;
  if (FOnResync) FOnResync(this, LineIndex);
}

void TSignalGenerator::ResyncAll() {
  for (std::int32_t i = 0; i < FSounds->Template().Count(); ++i) Resync(i);
}

void TSignalGenerator::SaveToStream(classlib::TStream& Stream) {
  FSounds->RefreshTemplate();
  TSignal::SaveToStream(Stream);
}

void TSignalGenerator::LoadFromStream(classlib::TStream& Stream) {
  // The template is deselected during the load; on success FPrepared is cleared so that the next
  // update sets up the slots from the loaded formula.
  const std::int32_t index = FSounds->TemplateIndex();
  FSounds->SetTemplateIndex(-1);
  try {
    TSignal::LoadFromStream(Stream);
  } catch (...) {
    // The live template went into its entry on deselecting: selecting it
    // again brings it back.
    FSounds->SetTemplateIndex(index);
    throw;
  }
  // The slots hold the old formula.
  FPrepared = false;
}

std::uint8_t TSignalGenerator::InternalUpdate() {
  if (FSounds->Template().Count() > MaxLines) numeric::RaiseError("Max stack size = 21!");
  try {
    // Prepare's failures become a zeroed block and an error text rather than an exception;
    // FPrepared stays false so the next update prepares again.
    Prepare();
  } catch (const classlib::Exception&) {
    // A line that cannot be set up (no sampling frequency, an input line
    // beyond the inputs) is an error of the formula, told as the
    // evaluation's are; the next update tries again.
    FPrepared = false;
    FErrorText = "Invalid expression!";
    Data().SetZero();
    return 0;
  }
  // Checked after Prepare because only then is it known whether the block length comes from the
  // inputs.
  if (!UsesInputs() && Length() == 0) numeric::RaiseError("Length = 0");
  BuildStack();
  Evaluate();
  return 0;
}

void TSignalGenerator::BuildStack() {
  // Collects the enabled slots in template order as the postfix stack and marks each as not yet
  // computed for this block.
  FWorkingList.clear();
  const TFuncSignalList& lines = FSounds->Template();
  if (lines.Count() > MaxLines) numeric::RaiseError("Max stack size = 21!");
  for (std::int32_t i = 0; i < lines.Count(); ++i) {
    TLineSlot& slot = FLineSlots[static_cast<std::size_t>(i)];
    if (!slot.Line.Enabled) continue;
    slot.Computed = false;
    FWorkingList.push_back(&slot);
  }
}

namespace {

void CheckOperands(const numeric::TVec& A, const numeric::TVec& B) {
  if (A.Length() != B.Length())
    numeric::RaiseError("Operands of different lengths: " + std::to_string(A.Length()) + " and " +
                        std::to_string(B.Length()));
}

void ApplyBinary(std::uint8_t Operator, numeric::TVec& A, const numeric::TVec& B) {
  CheckOperands(A, B);
  switch (Operator) {
    case goAdd: A.Add(B); break;
    case goSub: A.Sub(B); break;
    case goMul: A.Mul(B); break;
    // goDivide and any other code that reaches here divide; divisors below
    // GeneratorDivideThreshold are taken as it.
    default: A.Divide(B, GeneratorDivideThreshold); break;
  }
}

void ApplyUnary(const TFuncSignalLine& Line, numeric::TVec& X) {
  switch (Line.Operator) {
    case goSin: X.Sin(); break;
    case goCos: X.Cos(); break;
    case goTan: X.Tan(); break;
    case goExp: X.Exp(); break;
    case goLn: X.Ln(); break;
    case goLog: X.Log10(); break;
    case goAbs: X.Abs(); break;
    case goRound: X.Round(); break;
    case goTrunc: X.Trunc(); break;
    default:
      // The limit operator clamps from above at P1 and from below at P2.
      X.ThreshTop(Line.P1);
      X.ThreshBottom(Line.P2);
      break;
  }
}

}  // namespace

void TSignalGenerator::Evaluate() {
  // Postfix evaluation: each pass finds the first operator in the list and folds its operands into
  // the first operand's vector, marked Computed so it is not generated again. With [S1, S2, +, S3,
  // *], pass 1 finds + at j = 2, adds S2 into S1 and leaves [S1, S3, *]; pass 2 multiplies S3 into
  // S1 and leaves [S1], which becomes Data.
  FErrorText.clear();
  try {
    std::vector<TLineSlot*>& list = FWorkingList;
    int passes = 0;
    if (list.size() == 1) {
      // A single entry is only generated; an operator alone makes GenerateLine raise, caught
      // below.
      GenerateLine(*list.front());
    } else {
      while (list.size() > 1 && passes < MaxPasses) {
        ++passes;
        const auto found =
            std::find_if(list.begin(), list.end(), [](const TLineSlot* slot) { return slot->Line.Kind != 0; });
        // With no operator the last entry is taken, and since it is a source it is refused as a
        // missing operator.
        const std::size_t j = found == list.end() ? list.size() - 1 : static_cast<std::size_t>(found - list.begin());
        const TFuncSignalLine& op = list[j]->Line;
        if (op.Kind != 1) {
          FPrepared = false;
          FErrorText = "Invalid expression: Missing operator!";
          numeric::RaiseError(FErrorText);
        }
        if (op.Operator <= goDivide) {
          if (j < 2) numeric::RaiseError("Operator \"" + std::to_string(op.Operator) + "\" lacks an operand");
          TLineSlot& a = *list[j - 2];
          TLineSlot& b = *list[j - 1];
          GenerateLine(a);
          GenerateLine(b);
          ApplyBinary(op.Operator, *a.Vector, *b.Vector);
          a.Computed = true;
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(j - 1), list.begin() + static_cast<std::ptrdiff_t>(j + 1));
        } else if (op.Operator <= goLimit) {
          if (j < 1) numeric::RaiseError("Operator \"" + std::to_string(op.Operator) + "\" lacks an operand");
          TLineSlot& x = *list[j - 1];
          GenerateLine(x);
          ApplyUnary(op, *x.Vector);
          x.Computed = true;
          // An operator code above goLimit matches neither branch and erases nothing, so the loop
          // keeps passing until MaxPasses.
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
        }
      }
    }
    if (passes == MaxPasses) {
      FPrepared = false;
      FErrorText = "Expression stack size limit exceeded!";
      numeric::RaiseError(FErrorText);
    }
    if (!list.empty()) Data().Copy(*list.front()->Vector);
  } catch (const classlib::Exception&) {
    // Errors end here: the block is zeroed, a general text is kept unless a more precise one was
    // set, and the exception goes no further.
    if (FErrorText.empty()) FErrorText = "Invalid expression!";
    Data().SetZero();
  }
}

// --- Texts -----------------------------------------------------------------

void GeneratorFunctionToText(std::uint8_t Code, std::string& Text) {
  static const std::array<const char*, 9> names = {"Sine",      "Impulse",     "Unit impulse", "Triangle", "Square",
                                                   "RandGauss", "RandUniform", "Chirp",        "Constant"};
  // The high bit is masked off; codes 0 to 8 are the named waveforms, then the input lines by
  // number.
  const std::uint8_t code = Code & 0x7F;
  if (code < names.size())
    Text = names[code];
  else if (code >= gfInput0 && code <= gfInput7)
    Text = "Input " + std::to_string(code - gfInput0);
  else
    Text = "Unrecognized";
}

void GeneratorOperatorToText(std::uint8_t Code, std::string& Text) {
  static const std::array<const char*, 14> names = {"+",  "-",   "*",   "/",   "Sin",   "Cos",   "Tan",
                                                    "Exp", "Ln", "Log", "Abs", "Round", "Trunc", "Limit"};
  const std::uint8_t code = Code & 0x7F;
  // The high bit is masked off; codes 0 to 13 are named, any other is "Unrecognized".
  Text = code < names.size() ? names[code] : "Unrecognized";
}

}  // namespace sig
