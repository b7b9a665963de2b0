/*
 * Runs a Treasury fetch on a worker thread behind a progress window and hands the outcome to
 * finish_update. The worker touches no widget: its callbacks queue calls to the window's thread,
 * with take_outcome posted last. Cancelling only sets an atomic flag that the fetch polls, and the
 * window closes when the outcome arrives.
 */
#include "tables/update_dialog.h"

#include "platform/help.h"
#include "platform/qt_controls.h"
#include "platform/qt_form_units.h"
#include "tables/table_editor.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace ee {

UpdateDialog::UpdateDialog(platform::Network &network, TreasuryRequest request, platform::Help &help,
                           QWidget *parent)
    : FormWindow("update", "Update from the Treasury", help, help_topic::tables, parent), network_(network),
      request_(std::move(request))
{
    const platform::FormUnits t(font());
    setFixedSize(t.px(6720), t.px(2880));

    step_ = new QLabel("Connecting to the Treasury...", this);
    step_->setObjectName("update_step");
    step_->setTextFormat(Qt::PlainText);
    step_->setGeometry(t.rect(120, 120, 6480, 300));

    bar_ = new QProgressBar(this);
    bar_->setObjectName("update_progress");
    bar_->setRange(0, 0); // busy until the pages are known
    bar_->setTextVisible(false);
    bar_->setGeometry(t.rect(120, 480, 6480, 300));

    steps_ = new QPlainTextEdit(this);
    steps_->setObjectName("update_steps");
    steps_->setReadOnly(true);
    steps_->setFocusPolicy(Qt::NoFocus);
    steps_->setAccessibleName("Steps of the update");
    steps_->setGeometry(t.rect(120, 900, 6480, 1320));

    cancel_button_ = new QPushButton("Cancel", this);
    cancel_button_->setObjectName("update_cancel");
    cancel_button_->setToolTip("Stop the update; the table stays as it is");
    cancel_button_->setGeometry(t.rect(5160, 2340, 1440, 420));
    cancel_button_->setDefault(true);
    connect(cancel_button_, &QPushButton::clicked, this, &UpdateDialog::cancel);
}

UpdateDialog::~UpdateDialog()
{
    // The flag goes first, or the join would wait for the whole fetch. The join is needed because
    // the worker uses this object's members, and destroying a joinable std::thread ends the
    // program.
    cancelled_ = true;
    if (worker_.joinable())
        worker_.join();
}

void UpdateDialog::showEvent(QShowEvent *e)
{
    FormWindow::showEvent(e);
    // Showing the window again must not start a second fetch: assigning over a running std::thread
    // ends the program.
    if (!started_) {
        started_ = true;
        // Once the window is on the screen, so its first paint is not held up.
        QTimer::singleShot(0, this, &UpdateDialog::start);
    }
}

void UpdateDialog::start()
{
    worker_ = std::thread([this] {
        UpdateProgress progress;
        progress.step = [this](const std::string &line) {
            // The text is captured by value because line is gone by the time the queued call runs.
            QMetaObject::invokeMethod(
                this, [this, text = QString::fromStdString(line)] { add_step(text); }, Qt::QueuedConnection);
        };
        progress.pages = [this](int done, int of) {
            QMetaObject::invokeMethod(
                this, [this, done, of] { show_pages(done, of); }, Qt::QueuedConnection);
        };
        progress.keep_going = [this] { return !cancelled_.load(); };
        // The shared pointer keeps the result alive until the window's thread has taken it.
        auto u = std::make_shared<TreasuryUpdate>(fetch_treasury_values(network_, request_, progress));
        QMetaObject::invokeMethod(
            this, [this, u] { take_outcome(*u); }, Qt::QueuedConnection);
    });
}

void UpdateDialog::add_step(const QString &line)
{
    step_->setText(line);
    steps_->appendPlainText(line);
}

void UpdateDialog::show_pages(int done, int of)
{
    // A real range ends the busy display; of is at least 1, as the fetch refuses an answer without
    // pages before reporting any.
    bar_->setRange(0, of);
    bar_->setValue(done);
}

void UpdateDialog::cancel()
{
    // With no fetch under way the window closes at once. The base reject() is named because this
    // class's own leads back here.
    if (!started_ || finished_) {
        FormWindow::reject();
        return;
    }
    if (cancelled_)
        return;
    cancelled_ = true;
    cancel_button_->setEnabled(false);
    step_->setText("Cancelling...");
}

void UpdateDialog::take_outcome(const TreasuryUpdate &u)
{
    // Joining before accept() means no worker is running when the window closes.
    if (worker_.joinable())
        worker_.join(); // it has only this call left to make
    outcome_ = u;
    finished_ = true;
    // Failed and cancelled updates are accepted too; the caller tells them apart by outcome().end.
    accept();
}

void UpdateDialog::reject()
{
    // Escape and the close button cancel; the window closes once the fetch has stopped.
    cancel();
}

namespace tables {

NewerValuesWatch::NewerValuesWatch(platform::Network &network, const std::string &endpoint, QObject *parent)
    : QObject(parent)
{
    // The answer is queued to this object's thread, so found is emitted there; an empty answer
    // emits nothing.
    check_.start(network, endpoint, [this](std::optional<YearMonth> newest) {
        if (newest)
            QMetaObject::invokeMethod(
                this, [this, n = *newest] { emit found(n); }, Qt::QueuedConnection);
    });
}

UpdateMessage update_from_treasury(Program &p, platform::Services &services, QWidget *parent)
{
    UpdateDialog w(services.network, update_request(p), services.help, parent);
    services.windows.open_modal(w);
    if (!w.finished())
        return {};
    UpdateMessage m;
    {
        // The inner scope ends the busy cursor before the message goes back to be shown.
        platform::BusyCursor busy(services.dialogs);
        m = finish_update(p, w.outcome());
    }
    return m;
}

} // namespace tables

} // namespace ee
