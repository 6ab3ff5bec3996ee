/*
 * Implements the concrete cells. Each holds one value and converts it to the five forms the grid
 * reads, using efir's converters and ANSI text. Every setter stores first and then calls the TCell
 * base setter, which reports to the store. TDateTimeReading and TFloatReading supply the
 * conversions for date/time and float values. Increment and virtual cells hold no value and answer
 * for the store's current cell, so they give the right value only when reached through GetCell.
 */
#include "grid/cells/cells.h"

#include <objbase.h>

#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/text_encoding.h"
#include "grid/columns/columns.h"

namespace {

std::string Ansi(const std::wstring& text) { return efir::text::toAnsi(text); }
std::wstring Wide(const std::string& text) { return efir::text::fromAnsi(text); }

std::wstring BoolText(bool value) { return Wide(efir::BoolToStr(value)); }
std::wstring DateTimeText(double value) { return Wide(efir::DateTimeToStr(value)); }
std::wstring FloatText(double value) { return Wide(efir::FloatToStr(value)); }
std::wstring IntText(int value) { return Wide(efir::IntToStr(value)); }

// An empty text reads as day 0. Any other text goes to StrToDateTime, and its errors reach the
// caller.
double ParseDateTimeOrZero(const std::wstring& text) {
  if (text.empty()) return 0;
  return efir::StrToDateTime(Ansi(text));
}

}  // namespace

// --- TBooleanCell ---

std::wstring TBooleanCell::GetAsString() { return BoolText(FValue); }
void TBooleanCell::Store(bool Value) {
  FValue = Value;
  // The value is stored before the report, so an OnCellChange handler sees the new value.
  TCell::SetAsBoolean(Value);
}
void TBooleanCell::SetAsBoolean(bool Value) { Store(Value); }
// Any date/time makes the cell False.
void TBooleanCell::SetAsDateTime(double) { Store(false); }
void TBooleanCell::SetAsFloat(double Value) { Store(Value != 0); }
void TBooleanCell::SetAsInteger(int Value) { Store(Value != 0); }
void TBooleanCell::SetAsString(const std::wstring& Value) {
  // Only "1" and "true" in any letter case mean True; every other text is False, no error.
  std::string text = Ansi(Value);
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  Store(text == "1" || text == "true");
}
void TBooleanCell::Clear() {
  FValue = false;
  TCell::Clear();
}

// --- TDateTimeReading ---

int TDateTimeReading::Integer(double Value) { return efir::Trunc(Value); }
std::wstring TDateTimeReading::Text(double Value) { return DateTimeText(Value); }
// An empty text, or one that StrToDateTime rejects with EConvertError, gives 0. Other exceptions
// pass through.
double TDateTimeReading::FromText(const std::wstring& Value) {
  try {
    return ParseDateTimeOrZero(Value);
  } catch (const EConvertError&) {
    return 0;  // an unreadable date is stored as day 0, without complaint
  }
}
double TDateTimeReading::FromBoolean() { return efir::Date(); }

// --- TFloatReading ---

int TFloatReading::Integer(double Value) { return efir::Round(Value); }
std::wstring TFloatReading::Text(double Value) { return FloatText(Value); }
// No catch here: whatever StrToFloat does with a bad text reaches the caller.
double TFloatReading::FromText(const std::wstring& Value) { return efir::StrToFloat(Ansi(Value)); }

// --- TIntegerCell ---

std::wstring TIntegerCell::GetAsString() { return IntText(FValue); }
void TIntegerCell::Store(int Value) {
  FValue = Value;
  TCell::SetAsInteger(Value);
}
void TIntegerCell::SetAsBoolean(bool Value) { Store(Value ? 1 : 0); }
// Any date/time stores 0.
void TIntegerCell::SetAsDateTime(double) { Store(0); }
void TIntegerCell::SetAsFloat(double Value) { Store(efir::Round(Value)); }
void TIntegerCell::SetAsInteger(int Value) { Store(Value); }
void TIntegerCell::SetAsString(const std::wstring& Value) {
  // An empty text stores 0; any other text goes to StrToInt unguarded.
  Store(Value.empty() ? 0 : efir::StrToInt(Ansi(Value)));
}
void TIntegerCell::Clear() {
  FValue = 0;
  TCell::Clear();
}

// --- TStringCell ---

bool TStringCell::GetAsBoolean() { return efir::StrToBool(Ansi(FValue)); }
double TStringCell::GetAsDateTime() { return ParseDateTimeOrZero(FValue); }
double TStringCell::GetAsFloat() { return efir::StrToFloat(Ansi(FValue)); }
int TStringCell::GetAsInteger() { return efir::StrToInt(Ansi(FValue)); }
// Typed setters store the formatted text, so the value is kept as text and reported through
// SetAsString.
void TStringCell::SetAsBoolean(bool Value) { SetAsString(BoolText(Value)); }
void TStringCell::SetAsDateTime(double Value) { SetAsString(DateTimeText(Value)); }
void TStringCell::SetAsFloat(double Value) { SetAsString(FloatText(Value)); }
void TStringCell::SetAsInteger(int Value) { SetAsString(IntText(Value)); }
void TStringCell::SetAsString(const std::wstring& Value) {
  FValue = Value;
  TCell::SetAsString(Value);
}
void TStringCell::Clear() {
  FValue.clear();
  TCell::Clear();
}

// --- TIncrementCell ---

int TIncrementCell::GetAsInteger() { return Cells->CurrentRow() + 1; }
std::wstring TIncrementCell::GetAsString() { return IntText(GetAsInteger()); }

// --- TTextBackedCell ---

bool TTextBackedCell::GetAsBoolean() { return efir::StrToBool(Ansi(GetAsString())); }
// Unlike TStringCell, an empty text gets no special rule here.
double TTextBackedCell::GetAsDateTime() { return efir::StrToDateTime(Ansi(GetAsString())); }
double TTextBackedCell::GetAsFloat() { return efir::StrToFloat(Ansi(GetAsString())); }
int TTextBackedCell::GetAsInteger() { return efir::StrToInt(Ansi(GetAsString())); }
void TTextBackedCell::SetAsBoolean(bool Value) { SetAsString(BoolText(Value)); }
void TTextBackedCell::SetAsDateTime(double Value) { SetAsString(DateTimeText(Value)); }
void TTextBackedCell::SetAsFloat(double Value) { SetAsString(FloatText(Value)); }
void TTextBackedCell::SetAsInteger(int Value) { SetAsString(IntText(Value)); }

// --- TGuidCell ---

TGuidCell::TGuidCell(TCells* Owner) : TTextBackedCell(Owner), FValue() { CoCreateGuid(&FValue); }
std::wstring TGuidCell::GetAsString() { return Wide(efir::GUIDToString(FValue)); }
void TGuidCell::SetAsString(const std::wstring& Value) {
  // StringToGUID parses the text before the report, with no catch around it.
  FValue = efir::StringToGUID(Ansi(Value));
  TCell::SetAsString(Value);
}

// --- TVirtualCell ---

TVirtualCell::TVirtualCell(TCells* Owner, TNxCustomColumn* Column)
    : TTextBackedCell(Owner), FColumn(Column) {}
std::wstring TVirtualCell::GetAsString() {
  std::wstring text;
  // The column is asked about the store's current cell. With no column the text is empty.
  if (FColumn) FColumn->GetVirtualText(Cells->CurrentColumn(), Cells->CurrentRow(), text);
  return text;
}
void TVirtualCell::SetAsString(const std::wstring& Value) {
  // Without a column the value is dropped, but the change is still reported.
  if (FColumn) FColumn->SetVirtualText(Cells->CurrentColumn(), Cells->CurrentRow(), Value);
  TCell::SetAsString(Value);
}
