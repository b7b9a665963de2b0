#pragma once

// The report window: picks one of the reports of the report-kind table on the open bond
// file, offers the months of the period, runs the chosen report and confirms it.

#include "core/program.h"
#include "platform/qt_form_window.h"
#include "platform/services.h"
#include "reports/ascii_reports.h"
#include "reports/report_kinds.h"
#include "reports/report_lists.h"

#include <array>
#include <functional>
#include <string>

class QLabel;
class QListWidget;

namespace ee {

class ReportWindow : public platform::FormWindow {
    Q_OBJECT
public:
    // Builds the report lists and the month list of the program as they are now.
    ReportWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);

    // How the ASCII writers open their file; tests replace it to make writes fail.
    reports::OutputOpener open_output = reports::create_output_file;

    // The month selection of List1, in period order.
    reports::MonthSelection month_selection() const;
    // The report lists every report of the window reads, and the kind chosen.
    const reports::ReportLists &lists() const { return lists_; }
    reports::ReportKind chosen_kind() const { return chosen_->kind; }
    // The last name the user confirmed for an ASCII file.
    const std::string &output_file_name() const { return output_file_name_; }

    void go(); // Reportbutton

protected:
    void activated() override; // the captions in the label colour

private:
    // GO for each output of a kind, once its checks pass.
    reports::ReportRequest request(const reports::ReportKindInfo &k) const;
    void run_on_screen(const reports::ReportKindInfo &k);
    void run_to_file(const reports::ReportKindInfo &k);
    void run_to_printer(const reports::ReportKindInfo &k);
    void confirm(const reports::ReportKindInfo &k, const std::string &file_name);

    Program &program_;
    platform::Services &services_;
    // Made when the window opens; they do not follow later changes of the bond file.
    reports::ReportLists lists_;
    const reports::ReportKindInfo *chosen_ = nullptr; // the kind whose button is checked
    std::string output_file_name_;
    QListWidget *list1_ = nullptr;
    std::array<QLabel *, 4> labels_{};
};

} // namespace ee
