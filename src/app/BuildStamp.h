#pragma once

#include <QString>

// The date and time this program was built: every workstation's build is compared with the
// newest build recorded in the database, so old copies stop running.
struct BuildStamp {
    int date = 0; // YYYYMMDD
    int time = 0; // seconds since midnight

    bool operator==(const BuildStamp&) const = default;
    // "20210305.32850", as the login window shows it.
    QString text() const { return QString::number(date) + QLatin1Char('.') + QString::number(time); }
};

// Decodes the compiler's date text ("Mar  5 2021") and time text ("09:07:30").
// Characters the compiler could not fill in ("?") fall back to month 1, day 1, year 1900.
BuildStamp decodeBuildStamp(const char* dateText, const char* timeText);

// The stamp of this build.
BuildStamp clientBuildStamp();
