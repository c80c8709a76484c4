#pragma once

#include "ui/ListWindow.h"

// Worker list: the plant's workers, kept here, and the worker picker of the shift record
// dialog, its assistant workers, the auxiliary work entry and the crew/painting distribution.
class TForm5 : public ListWindow {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
    ~TForm5() override;

    // 1 when a choice was handed back and the list closed itself; 0 from every activation.
    int Chosen = 0;

    // Launchers: Tag 0 from the menu "Рабочие"; Tag 1 the shift record dialog's worker;
    // Tag 11 an assistant worker with his hours; Tag 24 the auxiliary work entry's worker;
    // Tag 33 the distribution window's worker.
    int openFromMenu(FormBase* caller);
    int pickForShiftRecord(FormBase* caller, PickTarget target);
    int pickAssistant(FormBase* caller, int* workerId, double* hours);
    int pickForAuxWork(FormBase* caller, PickTarget target);
    int pickForDistribution(FormBase* caller, PickTarget target);

    void FormActivate() override;
    void Button1Click(); // add
    void Button2Click(); // change or choose
    void Button3Click(); // delete

private:
    int pickWorker(FormBase* caller, int tag, PickTarget target);

    int* m_assistantId = nullptr;
    double* m_assistantHours = nullptr;
};

extern TForm5* Form5;
