#pragma once
// A signal typed as a formula: volts as a function of t in nanoseconds, such as
// "3*sin(2*pi*0.006*t)+0.5". The formula is compiled once by the muparser library (operators
// + - * / ^, comparisons and the ?: choice, the functions of the program's list, the constants
// pi and e) and then evaluated at many times. It has no statements, no loops and no access to
// anything but its one variable t, so a formula can never run code or read a file.
//
// Compile() answers with the place and the reason of a mistake; CheckFormulaValues() finds the
// first instant of the simulation where the formula gives no usable value.

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

enum TFormulaErrorKind {
    fekEmpty,            // nothing but spaces
    fekTooLong,          // more than TFormula::kMaxLength characters
    fekCharacter,        // a character outside printable ASCII
    fekAssignment,       // "t = 5": only t is a variable, and it is not assigned to
    fekUnknownName,      // a name that is neither t, a constant nor a function
    fekUnexpected,       // a token where none of its kind may stand
    fekUnexpectedEnd,    // the formula stops in the middle
    fekMissingParen,     // an opening parenthesis without its closing one
    fekUnexpectedParen,  // a parenthesis that does not fit
    fekTooFewArguments,  // e.g. "min()"
    fekTooManyArguments, // e.g. "sin(1,2)"
    fekSeveralValues,    // "1,2": a formula gives one value
    fekText,             // a quoted text
    fekOther,            // any other refusal of the parser (Token holds its message)
    fekNotFinite,        // the value at Time is infinite or not a number
    fekTooLarge,         // the value at Time lies beyond +-kMaxVolts
};

struct TFormulaError {
    TFormulaErrorKind Kind = fekOther;
    // 0-based index of the character where the problem lies (the formula's length for an end
    // that comes too early); -1 for a problem of the values rather than of the text.
    int Position = -1;
    // The name or token the reason is about, when there is one.
    QString Token;
    // The instant (ns) of fekNotFinite and fekTooLarge.
    double Time = 0;
};

// The reason of an error as an English template with %1 for its token, limit or instant
// ("unknown name \"%1\""). The window looks it up in the language file as "BF_" + template.
QString FormulaErrorTemplate(TFormulaErrorKind kind);
// Where the position is shown: "position %1: %2" (the position counted from 1).
QString FormulaPositionTemplate();
// The error as one line. translate maps each English template to the shown text (unchanged
// when empty): "position 5: unknown name \"x\"", "not finite at t = 500 ns".
QString FormulaErrorText(const TFormulaError& error,
                         const std::function<QString(const QString&)>& translate = {});

class TFormula {
public:
    // Longest accepted formula, in characters.
    static constexpr int kMaxLength = 1000;
    // Largest magnitude of a value, in volts: far above any signal worth showing, far below
    // what would overflow the power spectrum.
    static constexpr double kMaxVolts = 1e6;

    TFormula();
    ~TFormula();
    TFormula(const TFormula&) = delete;
    TFormula& operator=(const TFormula&) = delete;

    // Compiles text. Without an error the formula is valid and evaluates text; with one it is
    // invalid (every value is NaN) until the next successful compile.
    std::optional<TFormulaError> Compile(const QString& text);
    bool Valid() const { return fValid; }
    // The text of the last successful compile.
    QString Text() const { return fText; }

    // The value at time t (ns); NaN while invalid. One formula must not be evaluated from two
    // threads at once.
    double Value(double t);
    // Values at n times, written to out.
    void Evaluate(const double* times, double* out, std::size_t n);

private:
    struct TImpl;
    std::unique_ptr<TImpl> fImpl;
    bool fValid = false;
    QString fText;
};

// The first instant of a simulation of the given point count at which the formula's value is
// not finite or beyond +-kMaxVolts: the grid times and every instant a sample can be held at
// (the whole nanoseconds 0..1000), the earliest reported. No value when all are usable; an
// invalid formula reports fekOther.
std::optional<TFormulaError> CheckFormulaValues(TFormula& formula, int points);

// Compile and CheckFormulaValues in one: no value when text makes a usable signal.
std::optional<TFormulaError> ValidateFormula(const QString& text, int points = 4096);
