#pragma once

#include <QtGlobal>

// Ids with a fixed meaning: 7777 auxiliary works, 7778 average piece rate, 7779 assistant
// records, 7780 painting operators, 7781 crew assistants. The rows behind them carry records
// of every worker of the plant, so no list edits, picks or deletes them.
namespace ReservedIds {

constexpr qint64 kAuxiliaryWorks = 7777;
constexpr qint64 kAveragePieceRate = 7778;
constexpr qint64 kAssistants = 7779;
constexpr qint64 kPaintingOperators = 7780;
constexpr qint64 kCrewAssistants = 7781;

constexpr bool isReserved(qint64 id) {
    return id >= kAuxiliaryWorks && id <= kCrewAssistants;
}

} // namespace ReservedIds
