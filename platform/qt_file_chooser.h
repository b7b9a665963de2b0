#pragma once

// The file chooser on Qt Widgets: QFileDialog.

#include "platform/file_chooser.h"

#include <QPointer>

class QWidget;

namespace ee::platform {

class QtFileChooser : public FileChooser {
public:
    // The chooser is centred on parent, or on the active window when there is none.
    explicit QtFileChooser(QWidget *parent = nullptr) : parent_(parent) {}
    void set_parent(QWidget *parent) { parent_ = parent; }

    std::optional<std::string> choose_directory(const std::string &title, const std::string &start) override;
    std::optional<std::string> choose_file(const std::string &title, const std::string &start_dir,
                                           const std::string &filter) override;

private:
    QWidget *owner() const;
    QPointer<QWidget> parent_;
};

} // namespace ee::platform
