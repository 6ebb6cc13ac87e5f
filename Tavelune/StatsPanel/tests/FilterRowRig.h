#pragma once

#include "Tavelune/Projects/tests/ProjectsTestModel.h"
#include "Tavelune/StatsPanel/StatsProjectFilterRow.h"
#include "Tavelune/StatsPanel/StatsProjectFilterSelection.h"

#include "MoreUI/Painting/AnimationClock.h"

#include <QTest>

#include <memory>

// Stands in for the statistics page's view model: keeps the filter, writes
// down every selection and lists the chips the way the page does.
class FakeFilterSelection final : public Tavelune::StatsProjectFilterSelection
{
public:
    Tavelune::StatsProjectFilterStore &filterStore() const override { return m_store; }

    void selectFilter(const Tavelune::StatsProjectFilter &filter) override
    {
        selections.push_back(filter);
        if (!(filter == m_store.value()))
            m_store.value.set(filter);
    }

    QList<Tavelune::StatsProjectChip> chips(
        const QList<Tavelune::StatsProject> &projects, const Tavelune::FreeFlowSlot &slot) const override
    {
        using namespace Tavelune;
        QList<StatsProjectChip> chips { { StatsProjectFilter::all(), std::nullopt } };
        qsizetype freeFlowAt = -1;
        for (const StatsProject &p : projects) {
            if (p.archivedAt)
                continue;
            chips.push_back({ StatsProjectFilter::project(p.id), p });
            if (slot.kind == FreeFlowSlot::Kind::after && slot.anchor == p.id && freeFlowAt < 0)
                freeFlowAt = chips.size();
        }
        if (slot.kind == FreeFlowSlot::Kind::first)
            freeFlowAt = 1;
        if (freeFlowAt < 0)
            freeFlowAt = chips.size();
        chips.insert(freeFlowAt, { StatsProjectFilter::none(), std::nullopt });
        return chips;
    }

    std::vector<Tavelune::StatsProjectFilter> selections;

private:
    mutable Tavelune::StatsProjectFilterStore m_store { Tavelune::StatsProjectFilter::all() };
};

// A filter row over a projects model seeded with `seed`, in a window of `width`.
struct FilterRowRig
{
    explicit FilterRowRig(
        const Tavelune::StatsFile &seed = {}, const QString &slot = QStringLiteral("last"), int width = 392)
        : projects(seed, slot)
    {
        window.resize(width, Tavelune::StatsProjectFilterRow::rowHeight);
        row = new Tavelune::StatsProjectFilterRow(selection, *projects.model, &window, clock);
        row->setGeometry(0, 0, width, Tavelune::StatsProjectFilterRow::rowHeight);
        row->setAlertSound([this] { ++alertSounds; });
        window.show();
    }

    Tavelune::ProjectsModel &model() { return *projects.model; }

    QStringList chipIDs() const
    {
        QStringList ids;
        for (const Tavelune::StatsProjectChip &chip : row->chipList())
            ids << chip.id();
        return ids;
    }

    // The centre of a chip as drawn, in the row's coordinates.
    QPoint centreOf(const QString &chipID) const { return row->drawnRect(chipID).center().toPoint(); }

    // Presses a chip, moves the pointer sideways by each step in turn and releases it there.
    void dragChip(const QString &chipID, std::initializer_list<int> steps)
    {
        QPoint at = centreOf(chipID);
        QTest::mousePress(row, Qt::LeftButton, {}, at);
        for (int step : steps) {
            at.rx() += step;
            QTest::mouseMove(row, at);
        }
        QTest::mouseRelease(row, Qt::LeftButton, {}, at);
    }

    ProjectsTestModel projects;
    FakeFilterSelection selection;
    MoreUI::ManualAnimationClock clock;
    QWidget window;
    Tavelune::StatsProjectFilterRow *row = nullptr;
    int alertSounds = 0;
};

inline QString chipOf(int n)
{
    return Tavelune::StatsTime::uuidText(StatsFixtures::uuid(n));
}
