/*
 * Turns a typed formula of t into volts through a muparser instance that knows only the functions
 * and constants defined in TImpl. Compile checks the text in order: length, characters, emptiness,
 * assignment, then the parser. It reports the first failure as a TFormulaError whose position
 * indexes the ASCII copy, which matches the text one character for one byte. Value and Evaluate
 * only write the variable t that the parser holds by address and re-run the compiled expression.
 * CheckFormulaValues then samples the valid formula at every instant a run can use, and
 * FormulaErrorText turns any error into one line.
 */
#include "simulation/Formula.h"

#include "simulation/Signals.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Returned for an invalid formula, an infinite helper argument and any evaluation that throws.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwoPi = 6.283185307179586476925286766559;

// The fraction of a period of 2 pi that x lies into, 0 <= f < 1; NaN for infinite x.
double Turn(double x) {
    // Floor rather than truncation keeps negative x in 0..1: x = -pi/2 gives u = -0.25, floor -1,
    // f = 0.75.
    const double u = x / kTwoPi;
    return u - std::floor(u);
}

// The periodic helpers, period 2 pi and peak 1 like sin.
double SquareWave(double x) {
    if (!std::isfinite(x)) return kNaN;
    // Positive over the first half of each period, negative over the second; x = pi already gives
    // -1.
    return Turn(x) < 0.5 ? 1.0 : -1.0;
}
double TriangleWave(double x) {
    if (!std::isfinite(x)) return kNaN;
    const double f = Turn(x);
    // Rises through 0 to 1 at a quarter period, falls to -1 at three quarters and returns to 0: f
    // = 0.1 gives 0.4, f = 0.5 gives 0, f = 0.9 gives -0.4.
    return f < 0.25 ? 4 * f : f < 0.75 ? 2 - 4 * f : 4 * f - 4;
}
// Rises from -1 to 1 over a period, through 0 at x = 0, and falls back at odd multiples of pi.
double SawWave(double x) {
    if (!std::isfinite(x)) return kNaN;
    // Shifted by half a period so that x = 0 lands at f = 0.5 and gives 0; x just below pi gives
    // nearly 1, and x = pi jumps to f = 0, that is -1.
    const double f = Turn(x + kTwoPi / 2);
    return 2 * f - 1;
}

double Sign(double x) {
    // NaN fails all three comparisons and falls through to NaN, so the sign of NaN stays NaN
    // rather than 0.
    return x > 0 ? 1.0 : x < 0 ? -1.0 : x == 0 ? 0.0 : kNaN;
}
double Rint(double x) {
    return std::rint(x);
}
// std::fmin and std::fmax return the other operand when one is NaN, so min(NaN, 1) gives 1.
double Min(const double* v, int n) {
    double m = v[0];
    for (int i = 1; i < n; ++i) m = std::fmin(m, v[i]);
    return m;
}
double Max(const double* v, int n) {
    double m = v[0];
    for (int i = 1; i < n; ++i) m = std::fmax(m, v[i]);
    return m;
}

// The library's functions of one argument are overloaded; these pick the double ones.
template <double (*F)(double)> double Fn(double x) {
    return F(x);
}

// Cuts a long token to 37 characters plus "...", 40 in all, so that a message stays readable.
QString Shown(const std::string& token) {
    // The library hands the token with the blank that ended it.
    QString s = QString::fromLatin1(token.c_str()).trimmed();
    if (s.size() > 40) s = s.left(37) + QStringLiteral("...");
    return s;
}

// Tells a name, reported as unknown, from any other token the parser cannot assign.
bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The first "(" that is never closed, or -1.
int UnclosedParenthesis(const std::string& s) {
    // A stack of open positions, where a ")" with nothing open is ignored; "sin((t)" leaves the
    // "(" at 3, which is returned as the earliest unclosed one.
    std::vector<int> open;
    for (int i = 0; i < int(s.size()); ++i) {
        if (s[std::size_t(i)] == '(')
            open.push_back(i);
        else if (s[std::size_t(i)] == ')' && !open.empty())
            open.pop_back();
    }
    return open.empty() ? -1 : open.front();
}

// The first "," outside every parenthesis, or -1.
int TopLevelComma(const std::string& s) {
    // Depth never drops below 0, so a stray ")" cannot make later commas look nested; "min(1,2),3"
    // gives 8.
    int depth = 0;
    for (int i = 0; i < int(s.size()); ++i) {
        const char c = s[std::size_t(i)];
        if (c == '(')
            ++depth;
        else if (c == ')')
            depth = std::max(0, depth - 1);
        else if (c == ',' && depth == 0)
            return i;
    }
    return -1;
}

// The first "=" that is not part of a comparison (==, <=, >=, !=), or -1.
int AssignmentAt(const std::string& s) {
    // "t<=5" and "t!=5" are passed over by the check of the previous character; "t=5" gives 1.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '=') continue;
        if (i + 1 < s.size() && s[i + 1] == '=') {
            ++i; // "==" is a comparison
            continue;
        }
        if (i > 0 && (s[i - 1] == '<' || s[i - 1] == '>' || s[i - 1] == '!')) continue;
        return int(i);
    }
    return -1;
}

// Maps the parser's codes onto the program's kinds, with the position clamped into the text so
// that it can always point at a character or at the end.
TFormulaError ErrorOf(const mu::ParserError& e, const std::string& text) {
    TFormulaError r;
    r.Position = std::clamp(e.GetPos(), 0, int(text.size()));
    const std::string& token = e.GetToken();
    switch (e.GetCode()) {
    case mu::ecUNASSIGNABLE_TOKEN:
        r.Kind = !token.empty() && IsNameStart(token[0]) ? fekUnknownName : fekUnexpected;
        r.Token = Shown(token);
        break;
    case mu::ecUNEXPECTED_EOF:
    case mu::ecMISSING_ELSE_CLAUSE:
        r.Kind = fekUnexpectedEnd;
        r.Position = int(text.size());
        break;
    case mu::ecUNEXPECTED_ARG_SEP:
        r.Kind = fekUnexpected;
        r.Token = QStringLiteral(",");
        break;
    case mu::ecUNEXPECTED_OPERATOR:
    case mu::ecUNEXPECTED_ARG:
    case mu::ecUNEXPECTED_VAL:
    case mu::ecUNEXPECTED_VAR:
    case mu::ecUNEXPECTED_FUN:
    case mu::ecUNEXPECTED_CONDITIONAL:
    case mu::ecMISPLACED_COLON:
        r.Kind = fekUnexpected;
        r.Token = Shown(token);
        break;
    case mu::ecUNEXPECTED_PARENS:
        r.Kind = fekUnexpectedParen;
        break;
    case mu::ecMISSING_PARENS: {
        r.Kind = fekMissingParen;
        // The library's position is replaced by the earliest unclosed "(", when one is found.
        const int open = UnclosedParenthesis(text);
        if (open >= 0) r.Position = open;
        break;
    }
    case mu::ecUNEXPECTED_STR:
    case mu::ecSTRING_EXPECTED:
    case mu::ecVAL_EXPECTED:
    case mu::ecUNTERMINATED_STRING:
    case mu::ecSTR_RESULT:
    case mu::ecOPRT_TYPE_CONFLICT:
        r.Kind = fekText;
        // Points at the first quote of the text, when there is one.
        if (const std::size_t quote = text.find('"'); quote != std::string::npos)
            r.Position = int(quote);
        break;
    case mu::ecTOO_MANY_PARAMS:
    case mu::ecTOO_FEW_PARAMS: {
        r.Kind = e.GetCode() == mu::ecTOO_MANY_PARAMS ? fekTooManyArguments : fekTooFewArguments;
        r.Token = Shown(token);
        // The library points past the arguments; the function's name says more.
        const std::size_t at = text.rfind(token + '(', std::size_t(r.Position));
        if (!token.empty() && at != std::string::npos) r.Position = int(at);
        break;
    }
    case mu::ecEXPRESSION_TOO_LONG:
        r.Kind = fekTooLong;
        break;
    case mu::ecINVALID_CHARACTERS_FOUND:
        r.Kind = fekCharacter;
        r.Token = Shown(token);
        break;
    default:
        r.Kind = fekOther;
        // The parser's own message becomes the token; the fekOther template "%1" shows it as the
        // whole reason.
        r.Token = Shown(e.GetMsg());
        break;
    }
    return r;
}

} // namespace

QString FormulaErrorTemplate(TFormulaErrorKind kind) {
    switch (kind) {
    case fekEmpty:
        return QStringLiteral("the formula is empty");
    case fekTooLong:
        return QStringLiteral("the formula is longer than %1 characters");
    case fekCharacter:
        return QStringLiteral("the character \"%1\" cannot be used");
    case fekAssignment:
        return QStringLiteral("a formula cannot assign a value");
    case fekUnknownName:
        return QStringLiteral("unknown name \"%1\" (the only variable is t)");
    case fekUnexpected:
        return QStringLiteral("\"%1\" is not expected here");
    case fekUnexpectedEnd:
        return QStringLiteral("the formula ends too early");
    case fekMissingParen:
        return QStringLiteral("this parenthesis is not closed");
    case fekUnexpectedParen:
        return QStringLiteral("this parenthesis does not fit here");
    case fekTooFewArguments:
        return QStringLiteral("too few arguments for \"%1\"");
    case fekTooManyArguments:
        return QStringLiteral("too many arguments for \"%1\"");
    case fekSeveralValues:
        return QStringLiteral("a formula gives one value, not several separated by commas");
    case fekText:
        return QStringLiteral("quoted texts cannot be used");
    case fekNotFinite:
        return QStringLiteral("not finite at t = %1 ns");
    case fekTooLarge:
        return QStringLiteral("larger than 1000000 V at t = %1 ns");
    case fekOther:
        // Falls to the bare "%1", so the token alone, such as the parser's message, makes the
        // reason.
        break;
    }
    return QStringLiteral("%1");
}

QString FormulaPositionTemplate() {
    return QStringLiteral("position %1: %2");
}

QString FormulaErrorText(const TFormulaError& error,
                         const std::function<QString(const QString&)>& translate) {
    // An empty translate leaves each template in English.
    const auto tr = [&](const QString& s) { return translate ? translate(s) : s; };
    QString reason = tr(FormulaErrorTemplate(error.Kind));
    // The instant is shown with up to 10 significant digits; fekTooLong shows the limit instead of
    // a token, and a template without "%1" takes no argument at all.
    if (error.Kind == fekNotFinite || error.Kind == fekTooLarge)
        reason = reason.arg(QString::number(error.Time, 'g', 10));
    else if (error.Kind == fekTooLong)
        reason = reason.arg(TFormula::kMaxLength);
    else if (reason.contains(QLatin1String("%1")))
        reason = reason.arg(error.Token);
    if (error.Position < 0) return reason;
    // Position 4 is shown as "position 5", counting from 1.
    return tr(FormulaPositionTemplate()).arg(error.Position + 1).arg(reason);
}

// The parser and the variable it reads live together; DefineVar binds t by address, so writing
// TImpl::t is how a time reaches the formula.
struct TFormula::TImpl {
    TImpl() {
        // Exactly the documented functions and constants: the library's own sets are replaced.
        parser.ClearFun();
        parser.ClearConst();
        parser.DefineFun("sin", Fn<std::sin>);
        parser.DefineFun("cos", Fn<std::cos>);
        parser.DefineFun("tan", Fn<std::tan>);
        parser.DefineFun("asin", Fn<std::asin>);
        parser.DefineFun("acos", Fn<std::acos>);
        parser.DefineFun("atan", Fn<std::atan>);
        parser.DefineFun("sinh", Fn<std::sinh>);
        parser.DefineFun("cosh", Fn<std::cosh>);
        parser.DefineFun("tanh", Fn<std::tanh>);
        parser.DefineFun("exp", Fn<std::exp>);
        // "ln" and "log" are both the natural logarithm.
        parser.DefineFun("ln", Fn<std::log>);
        parser.DefineFun("log", Fn<std::log>);
        parser.DefineFun("log10", Fn<std::log10>);
        parser.DefineFun("sqrt", Fn<std::sqrt>);
        parser.DefineFun("abs", Fn<std::fabs>);
        parser.DefineFun("sign", Sign);
        parser.DefineFun("rint", Rint);
        parser.DefineFun("min", Min);
        parser.DefineFun("max", Max);
        parser.DefineFun("square", SquareWave);
        parser.DefineFun("tri", TriangleWave);
        parser.DefineFun("saw", SawWave);
        parser.DefineConst("pi", 3.141592653589793238462643383279502884);
        parser.DefineConst("e", 2.718281828459045235360287471352662498);
        parser.DefineVar("t", &t);
    }
    mu::Parser parser;
    double t = 0;
};

TFormula::TFormula() = default;
TFormula::~TFormula() = default;

// The old state is cleared first, so any failure below leaves the formula invalid and Text empty.
std::optional<TFormulaError> TFormula::Compile(const QString& text) {
    fValid = false;
    fText.clear();
    if (text.size() > kMaxLength) {
        TFormulaError e;
        e.Kind = fekTooLong;
        // Points at the first character beyond the limit.
        e.Position = kMaxLength;
        return e;
    }
    // Printable ASCII only (line breaks and tabs count as spaces), so that every character is
    // one byte for the parser and its positions are positions in the text.
    std::string s;
    s.reserve(std::size_t(text.size()));
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            s += ' ';
        } else if (c < 0x20 || c > 0x7e) {
            TFormulaError e;
            e.Kind = fekCharacter;
            e.Position = i;
            // A control character is shown by its code, so the message stays on one line.
            e.Token = c < 0x20 || c == 0x7f ? QStringLiteral("\\x{%1}").arg(int(c), 0, 16)
                                            : QString(QChar::isSurrogate(c) && i + 1 < text.size()
                                                          ? text.mid(i, 2)
                                                          : QString(text[i]));
            // Reported at the first offending character, before the parser runs.
            return e;
        } else {
            s += char(c);
        }
    }
    // Tabs and line breaks have become spaces, so a text of only whitespace is empty.
    if (s.find_first_not_of(' ') == std::string::npos) {
        TFormulaError e;
        e.Kind = fekEmpty;
        e.Position = 0;
        return e;
    }
    // Refused before the parser sees the text, so any "=" outside a comparison gives this one
    // reason.
    if (const int at = AssignmentAt(s); at >= 0) {
        TFormulaError e;
        e.Kind = fekAssignment;
        e.Position = at;
        return e;
    }
    // Built once and reused by later compiles; it is discarded after a failure, so the next
    // compile starts from a fresh parser.
    if (!fImpl) fImpl = std::make_unique<TImpl>();
    try {
        fImpl->parser.SetExpr(s);
        // The library reads the formula at its first evaluation.
        fImpl->t = 0;
        fImpl->parser.Eval();
        // A top-level comma yields several results; the error points at the first such comma, or
        // at 0 when none is found.
        if (fImpl->parser.GetNumResults() != 1) {
            TFormulaError e;
            e.Kind = fekSeveralValues;
            e.Position = std::max(0, TopLevelComma(s));
            fImpl.reset(); // holds a formula that must not be evaluated
            return e;
        }
    } catch (const mu::ParserError& error) {
        const TFormulaError e = ErrorOf(error, s);
        fImpl.reset();
        return e;
    } catch (...) {
        TFormulaError e;
        e.Kind = fekOther;
        e.Position = 0;
        e.Token = QStringLiteral("the formula cannot be read");
        fImpl.reset();
        return e;
    }
    // The only place that makes a formula valid, so Value and Evaluate can rely on fImpl when
    // fValid is set.
    fValid = true;
    fText = text;
    return std::nullopt;
}

double TFormula::Value(double t) {
    if (!fValid) return kNaN;
    fImpl->t = t;
    try {
        return fImpl->parser.Eval();
    } catch (...) {
        return kNaN;
    }
}

void TFormula::Evaluate(const double* times, double* out, std::size_t n) {
    if (!fValid) {
        std::fill(out, out + n, kNaN);
        return;
    }
    mu::Parser& parser = fImpl->parser;
    // A reference to the bound variable: each assignment below changes what the next Eval reads.
    double& t = fImpl->t;
    try {
        for (std::size_t i = 0; i < n; ++i) {
            t = times[i];
            out[i] = parser.Eval();
        }
    } catch (...) {
        // A compiled formula does not throw; should it, the rest is unusable.
        std::fill(out, out + n, kNaN);
    }
}

// Because the grid times come first and the whole nanoseconds after them, the list is not in time
// order, and the earliest failing time is kept rather than the first one found.
std::optional<TFormulaError> CheckFormulaValues(TFormula& formula, int points) {
    if (!formula.Valid()) {
        TFormulaError e;
        e.Kind = fekOther;
        e.Token = QStringLiteral("the formula is not valid");
        return e;
    }
    // The grid of the signal and the whole nanoseconds, where every held sample lies.
    std::vector<double> times;
    // A negative point count adds no grid times.
    times.reserve(std::size_t(std::max(points, 0)) + 1001);
    // With 4096 points this checks 4096 grid times plus 1001 whole nanoseconds, 5097 values in
    // all.
    for (int i = 1; i <= points; ++i) times.push_back(GridTime(i, points));
    for (int ns = 0; ns <= 1000; ++ns) times.push_back(ns);
    std::vector<double> values(times.size());
    formula.Evaluate(times.data(), values.data(), times.size());
    std::optional<TFormulaError> first;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double v = values[i];
        const bool finite = std::isfinite(v);
        // NaN fails isfinite, so it is reported as fekNotFinite, never as fekTooLarge.
        if (finite && std::fabs(v) <= TFormula::kMaxVolts) continue;
        // Only a strictly earlier time replaces the kept error; at equal times the one found
        // first, a grid time, stays.
        if (first && first->Time <= times[i]) continue;
        TFormulaError e;
        e.Kind = finite ? fekTooLarge : fekNotFinite;
        e.Time = times[i];
        first = e;
    }
    return first;
}

std::optional<TFormulaError> ValidateFormula(const QString& text, int points) {
    TFormula formula;
    // A compile error stops here, before any value is checked.
    if (auto error = formula.Compile(text)) return error;
    return CheckFormulaValues(formula, points);
}
