#pragma once

// What the benchmarks share: nobody at the keyboard, and the figures they report.

#include "ui/Messages.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

// Nobody sits at a benchmark: messages are printed, questions get the answer it was made with.
class UnattendedUser : public Messages::Sink {
public:
    explicit UnattendedUser(bool answer = false) : m_answer(answer) {}
    void show(const QString& text, const QString&, Messages::Icon) override { report(text); }
    bool ask(const QString&, const QString&) override { return m_answer; }
    void standardError(const QString& text) override { report(text); }
    int execModal(QDialog*) override { return 0; }
    static void report(const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }

private:
    bool m_answer;
};

// The value below which the share p (0..1) of the timings lie.
inline double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

inline double median(std::vector<double> v) {
    return percentile(std::move(v), 0.5);
}

// The median of `runs` timings of `f`, in ms.
inline double timed(int runs, const std::function<void()>& f) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}
