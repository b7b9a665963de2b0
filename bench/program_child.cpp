// The program as the program benchmark starts it: eevault's own run (options, start-up, main
// window, event loop) with a hook that watches the window and reports to the benchmark when
// it gets as far as EEVAULT_BENCH_UNTIL says:
//   idle     the idle window has painted;
//   file     the default bond file's list has painted;
//   windows  as file, then the figures timed inside the process: loading the file, opening
//            it from the file list, the report window, every grid window and the owner
//            assignment on it.
// Only this driver has the hook; the eevault program runs without one.

#include "app/run_program.h"
#include "bench/child_report.h"
#include "main_window/main_window.h"
#include "options/assign_owners_window.h"
#include "platform/services.h"
#include "reports/grid_window.h"
#include "reports/inventory_window.h"
#include "reports/report_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 15;
constexpr const char *kBigFile = "BIG.BND";

// Waits until w has had a paint event (and the paint it belongs to is done).
class PaintWait : public QObject {
public:
    explicit PaintWait(QWidget *w) : w_(w) { w_->installEventFilter(this); }
    ~PaintWait() override
    {
        if (w_)
            w_->removeEventFilter(this);
    }

    bool wait()
    {
        QElapsedTimer t;
        t.start();
        while (!painted_ && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        return painted_;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> w_;
    bool painted_ = false;
};

double median_ms(const std::function<double()> &run)
{
    std::vector<double> v;
    for (int i = 0; i < kRuns; ++i)
        v.push_back(run());
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms_of(QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Shows a window made by make, until its first paint; the milliseconds from before it was made.
template <class W> double open_ms(const std::function<std::unique_ptr<W>()> &make)
{
    QElapsedTimer t;
    t.start();
    std::unique_ptr<W> w = make();
    double ms = 0;
    {
        PaintWait painted(w.get());
        w->show();
        painted.wait();
        ms = ms_of(t);
    }
    w->close();
    w.reset();
    QCoreApplication::processEvents();
    return ms;
}

QAbstractItemView *bond_list(ee::MainWindow &w)
{
    return w.findChild<QAbstractItemView *>("ee1_serial");
}

void close_file(ee::MainWindow &w)
{
    w.findChild<QPushButton *>("cancel_update")->click();
    QCoreApplication::processEvents();
}

// "&Open Bonds", then Enter on the big file's entry, until its bond list has painted.
double open_from_list(ee::MainWindow &w)
{
    w.open_bonds();
    QAbstractItemView *list = bond_list(w);
    QAbstractItemModel *m = list->model();
    const QModelIndexList hit =
        m->match(m->index(0, 0), Qt::DisplayRole, QString::fromLatin1(kBigFile), 1, Qt::MatchExactly);
    if (hit.isEmpty())
        return -1;
    list->setCurrentIndex(hit.first());
    QCoreApplication::processEvents(); // the file list painted, as the user sees it
    PaintWait painted(list->viewport());
    QElapsedTimer t;
    t.start();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    painted.wait();
    return ms_of(t);
}

void measure_windows(ee::MainWindow &w, ee::Program &p, ee::platform::Services &s)
{
    using namespace ee;
    close_file(w);
    ee::bench::report_figure("load", median_ms([&] {
                                 Program q(p.dir);
                                 QElapsedTimer t;
                                 t.start();
                                 (void)q.open_bond_file(kBigFile);
                                 const double ms = ms_of(t);
                                 q.close_bond_file();
                                 return ms;
                             }));
    int left = kRuns;
    ee::bench::report_figure("open", median_ms([&] {
                                 const double ms = open_from_list(w);
                                 if (--left > 0)
                                     close_file(w);
                                 return ms;
                             }));
    ee::bench::report_figure("report_window", median_ms([&] {
                                 return open_ms<ReportWindow>(
                                     [&] { return std::make_unique<ReportWindow>(p, s, &w); });
                             }));
    ReportWindow reports(p, s, &w); // the report lists, as GO finds them
    using ee::reports::ReportKind;
    const struct {
        const char *name;
        ReportKind kind;
    } grids[] = {{"grid_value", ReportKind::ViewValue},
                 {"grid_interest", ReportKind::ViewInterest},
                 {"grid_sold", ReportKind::ViewSold},
                 {"grid_future", ReportKind::ViewFuture},
                 {"grid_maturity", ReportKind::ViewMaturity}};
    for (const auto &g : grids) {
        // Building the grid is part of opening its window.
        const ee::reports::ReportKindInfo &k = ee::reports::report_kind_info(g.kind);
        ee::bench::report_figure(
            g.name, median_ms([&] {
                return open_ms<GridWindow>([&] {
                    return std::make_unique<GridWindow>(
                        p, s,
                        ee::reports::build_grid(k, ee::reports::report_request(g.kind, p, reports.lists()))
                            .grid,
                        &reports);
                });
            }));
    }
    ee::bench::report_figure("inventory", median_ms([&] {
                                 return open_ms<InventoryWindow>(
                                     [&] { return std::make_unique<InventoryWindow>(p, s, &w); });
                             }));
    ee::bench::report_figure("assign_owners", median_ms([&] {
                                 return open_ms<AssignOwnersWindow>(
                                     [&] { return std::make_unique<AssignOwnersWindow>(p, s, &w); });
                             }));
    std::printf("peak_all %ld\n", ee::bench::peak_memory_kb());
    std::fflush(stdout);
}

// Reports (and for "windows" measures) once the watched widget has painted in the state wanted.
class Watch : public QObject {
public:
    Watch(ee::MainWindow &w, ee::Program &p, ee::platform::Services &s, const char *until)
        : w_(w), p_(p), s_(s), file_(std::strcmp(until, "idle") != 0),
          windows_(std::strcmp(until, "windows") == 0)
    {
        // The bond list is made after the idle window has shown: for it, every paint is seen.
        if (file_)
            QCoreApplication::instance()->installEventFilter(this);
        else
            w.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !done_ && painted_what_is_watched(watched)) {
            done_ = true;
            watched->removeEventFilter(this);
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, &Watch::reached);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_what_is_watched(QObject *watched) const
    {
        if (!file_)
            return true;
        if (w_.window_mode() != ee::view::Mode::FileShown)
            return false;
        QAbstractItemView *list = bond_list(w_);
        return list && watched == list->viewport();
    }

    void reached()
    {
        ee::bench::report_reached();
        if (!windows_)
            std::_Exit(0); // nothing after this point is timed: a profile of the run ends here too
        measure_windows(w_, p_, s_);
        QCoreApplication::exit(0);
    }

    ee::MainWindow &w_;
    ee::Program &p_;
    ee::platform::Services &s_;
    bool file_;
    bool windows_;
    bool done_ = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const char *until = std::getenv(ee::bench::kUntilVariable);
    if (!until || (std::strcmp(until, "idle") != 0 && std::strcmp(until, "file") != 0 &&
                   std::strcmp(until, "windows") != 0)) {
        std::fprintf(stderr, "%s must be idle, file or windows\n", ee::bench::kUntilVariable);
        return 2;
    }
    std::unique_ptr<Watch> watch;
    ee::app::RunHooks hooks;
    hooks.started = [&](ee::MainWindow &w, ee::Program &p, ee::platform::Services &s) {
        watch = std::make_unique<Watch>(w, p, s, until);
    };
    return ee::app::run_program(argc, argv, hooks);
}
