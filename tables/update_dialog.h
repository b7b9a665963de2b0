#pragma once

// UpdateDialog, the progress of an update from the Treasury ("Update from the Treasury"):
// each step as it happens, the pages fetched, and Cancel. The fetch runs on a thread of its
// own once the window shows, so the window stays live; Cancel, Escape and the close button
// ask it to stop, and the window closes when it has. Nothing is written here: the caller
// writes the values fetched (tables::finish_update).

#include "core/program.h"
#include "platform/qt_form_window.h"
#include "platform/services.h"
#include "tables/newer_values.h"
#include "tables/treasury_flow.h"

#include <atomic>
#include <memory>
#include <thread>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace ee {

class UpdateDialog : public platform::FormWindow {
    Q_OBJECT

public:
    UpdateDialog(platform::Network &network, TreasuryRequest request, platform::Help &help,
                 QWidget *parent = nullptr);
    ~UpdateDialog() override; // stops the fetch and waits for it

    // Once finished(): how the update ended.
    const TreasuryUpdate &outcome() const { return outcome_; }
    bool finished() const { return finished_; }

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    void start();
    void cancel();
    void add_step(const QString &line);
    void show_pages(int done, int of);
    void take_outcome(const TreasuryUpdate &u);

    platform::Network &network_;
    TreasuryRequest request_;
    std::thread worker_;
    std::atomic<bool> cancelled_{false};
    bool started_ = false;
    bool finished_ = false;
    TreasuryUpdate outcome_;

    QLabel *step_ = nullptr;
    QProgressBar *bar_ = nullptr;
    QPlainTextEdit *steps_ = nullptr;
    QPushButton *cancel_button_ = nullptr;
};

namespace tables {

// The check at start-up, for a window: `found` comes on the window's thread with the newest
// period the Treasury's service holds, once, when the question succeeds.
class NewerValuesWatch : public QObject {
    Q_OBJECT

public:
    NewerValuesWatch(platform::Network &network, const std::string &endpoint, QObject *parent);

signals:
    void found(ee::YearMonth newest);

private:
    NewerValuesCheck check_; // last: its thread stops before the rest goes
};

// Runs an update of the program's table from the Treasury: the progress window, then the
// values written and the table read again. The message tells the outcome (nothing for a
// cancel); the caller shows it.
UpdateMessage update_from_treasury(Program &p, platform::Services &services, QWidget *parent);

} // namespace tables

} // namespace ee
