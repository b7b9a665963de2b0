#pragma once

// A WindowOpener double for window tests: records the objectName of every window opened
// and, in place of a modal loop, runs the handler the test registered for that name. A
// handler may show the window, drive it through its controls and close it, or just
// return a result without showing it. A window with no handler is not shown: it counts
// as closed with QDialog::Rejected (0) and is listed in unexpected(), so the test fails.
//
// Qt-free itself (the handlers get the window as a QDialog &), so it sits in TestServices.

#include "platform/window_opener.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ee::platform {

class ScriptedWindows : public WindowOpener {
public:
    using Handler = std::function<int(QDialog &window)>;

    // Runs handler each time a window of this objectName is opened; its return value is
    // what open_modal returns. Replaces an earlier handler of the same name.
    void on_open(const std::string &object_name, Handler handler)
    {
        handlers_[object_name] = std::move(handler);
    }
    // Returns result for a window of this objectName without showing it.
    void answer(const std::string &object_name, int result)
    {
        on_open(object_name, [result](QDialog &) { return result; });
    }

    // The objectNames of the windows opened, in order.
    std::vector<std::string> opened;
    // The windows opened with no handler; empty in a test that went as scripted.
    const std::vector<std::string> &unexpected() const { return unexpected_; }

    void reset()
    {
        handlers_.clear();
        opened.clear();
        unexpected_.clear();
    }

protected:
    int open_window(QDialog &window, const std::string &object_name) override
    {
        opened.push_back(object_name);
        auto it = handlers_.find(object_name);
        if (it == handlers_.end()) {
            unexpected_.push_back("window " + object_name + " opened with no handler");
            return 0;
        }
        // A copy, so a handler that registers another for its own name runs to its end.
        Handler handler = it->second;
        return handler(window);
    }

private:
    std::map<std::string, Handler> handlers_;
    std::vector<std::string> unexpected_;
};

} // namespace ee::platform
