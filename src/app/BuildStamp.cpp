/*
 * Turns the compiler's __DATE__ and __TIME__ texts into a numeric date and a count of seconds
 * since midnight, with fixed fallbacks for missing or unknown characters.
 */
#include "app/BuildStamp.h"

#include <cstring>

namespace {

int digit(char c) {
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

// Months are told apart by their third letter, with the second letter splitting Jan from Jun and
// the first splitting Mar from Apr; any other letter, 'c' among them, gives 12.
int decodeMonth(const char* d) {
    if (d[2] == '?')
        return 1;
    switch (d[2]) {
    case 'n': return d[1] == 'a' ? 1 : 6;
    case 'b': return 2;
    case 'r': return d[0] == 'M' ? 3 : 4;
    case 'y': return 5;
    case 'l': return 7;
    case 'g': return 8;
    case 'p': return 9;
    case 't': return 10;
    case 'v': return 11;
    default: return 12;
    }
}

} // namespace

BuildStamp decodeBuildStamp(const char* dateText, const char* timeText) {
    // Short or missing texts are read as if every character were unknown.
    char d[12] = "??? ?? ????";
    char t[9] = "00:00:00";
    if (dateText && std::strlen(dateText) >= 11)
        std::memcpy(d, dateText, 11);
    if (timeText && std::strlen(timeText) >= 8)
        std::memcpy(t, timeText, 8);

    const int month = decodeMonth(d);
    // __DATE__ pads a one-digit day with a space: "Mar  5" gives 0 + 5 = 5; a '?' in the day's
    // first place gives day 1 whatever follows.
    const int day = d[4] == '?' ? 1 : (d[4] == ' ' ? 0 : digit(d[4]) * 10) + digit(d[5]);
    int year = 1900;
    if (d[7] != '?')
        year = digit(d[7]) * 1000 + digit(d[8]) * 100 + digit(d[9]) * 10 + digit(d[10]);

    BuildStamp s;
    // E.g. 2021, 3, 5 gives 20210305, and "09:07:30" gives 9*3600 + 7*60 + 3*10 = 32850.
    s.date = year * 10000 + month * 100 + day;
    s.time = 36000 * digit(t[0]) + 3600 * digit(t[1]) + 600 * digit(t[3]) + 60 * digit(t[4]) + 10 * digit(t[6]) +
             digit(t[7]);
    return s;
}

BuildStamp clientBuildStamp() {
    // This file is compiled anew on every build, so these name the build itself.
    return decodeBuildStamp(__DATE__, __TIME__);
}
