/*
 * Turns a subcommand's arguments into Options and reads option values back as checked numbers and
 * texts. parseOptions walks the arguments once, filling dir, the one-valued map and the two-valued
 * map. number, monthText, yearText and dayRangeText read those maps later and throw Usage on a bad
 * value. guarded wraps a subcommand body and turns Usage into exit code 2 and any other
 * std::exception into 1, each printed through fail.
 */
#include "options.h"

#include <charconv>
#include <cstdio>

#include "rtl/datetime.h"

namespace bench {

std::string Options::text(const std::string& name, const std::string& fallback) const {
    const auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

// from_chars must use up the whole text, so "12x" and " 12" are refused, and so is a value that
// overflows long long. Example: "--month 13" with max 12 throws Usage.
long long Options::number(const std::string& name, long long fallback, long long min, long long max) const {
    const auto it = values.find(name);
    if (it == values.end()) return fallback;
    const std::string& t = it->second;
    long long n = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size() || n < min || n > max)
        throw Usage("option " + name + ": '" + t + "' is not a whole number from " + std::to_string(min) + " to " +
                    std::to_string(max));
    return n;
}

// Two-valued names are tested before the "--" prefix, so they need not be in `known`. A repeated
// option keeps its last value, and a value is taken as it stands even when it starts with "--".
Options parseOptions(const Args& args, const std::set<std::string>& known, bool withDir,
                     const std::set<std::string>& twoValued) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (twoValued.count(a)) {
            // Both values must exist: i+1 and i+2 must be valid indexes.
            if (i + 2 >= args.size()) throw Usage("option " + a + " needs two values");
            o.pairs[a] = {args[i + 1], args[i + 2]};
            i += 2;
        } else if (a.rfind("--", 0) == 0) {
            if (!known.count(a)) throw Usage("unknown option " + a);
            if (i + 1 >= args.size()) throw Usage("option " + a + " needs a value");
            o.values[a] = args[++i];
        } else if (withDir && o.dir.empty()) {
            o.dir = a;
        } else {
            throw Usage("unexpected argument " + a);
        }
    }
    if (withDir && o.dir.empty()) throw Usage("missing working folder DIR");
    return o;
}

std::string monthText(const Options& o) {
    // An absent --month gives the fallback 0 and "00", because the range is not checked on the
    // fallback. Callers test has() first.
    const long long m = o.number("--month", 0, 1, 12);
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(m));
    return buf;
}

std::string yearText(const Options& o) { return std::to_string(o.number("--year", 0, 1950, 2099)); }

std::string dayRangeText(const std::string& text, const std::string& option) {
    int year = 0, month = 0, day = 0;
    char end = 0;
    rtl::TDateTime date = 0;
    // Exactly 10 characters and sscanf returning 3 (the %c found nothing) mean only the padded
    // yyyy/mm/dd form passes, so a one-digit month is refused.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d/%2d/%2d%c", &year, &month, &day, &end) != 3 ||
        !rtl::tryEncodeDate(year, month, day, date))
        throw Usage("option " + option + ": not a date (YYYY/MM/DD): " + text);
    // Round trip: the yy/mm/dd text must parse back to the same day. A year that the two-digit
    // reading places elsewhere is refused.
    std::string twoDigitYear = rtl::formatDateTime("yy/mm/dd", date);
    rtl::TDateTime back = 0;
    if (!rtl::tryStrToDate(twoDigitYear, back) || back != date)
        throw Usage("option " + option + ": the year of " + text + " cannot be written with two digits");
    return twoDigitYear;
}

void fail(const char* subcommand, const std::string& message) {
    std::fprintf(stderr, "tallyra-bench %s: %s\n", subcommand, message.c_str());
}

// Usage is caught first. As a runtime_error it would otherwise land in the std::exception handler
// and give 1 instead of 2. Throws not derived from std::exception pass through.
int guarded(const char* subcommand, const std::function<int()>& body) {
    try {
        return body();
    } catch (const Usage& e) {
        fail(subcommand, e.what());
        return 2;
    } catch (const std::exception& e) {
        fail(subcommand, e.what());
        return 1;
    }
}

}  // namespace bench
