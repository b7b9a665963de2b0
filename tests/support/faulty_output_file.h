#pragma once

// The report files' face of the fault plan (faulty_file.h). Header-only, so the support
// library itself needs nothing of the reports; suites that include it link the reports'
// logic already. A failed write or close gives the system's text alone ("No space left on
// device"), as the real report file does.

#include "reports/print_line.h"
#include "tests/support/faulty_file.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace ee::test {

class FaultyOutputFile : public reports::OutputFile, public Faults {
public:
    explicit FaultyOutputFile(std::unique_ptr<reports::OutputFile> inner) : inner_(std::move(inner)) {}

    Status write(std::string_view bytes) override
    {
        if (int err = next(FileOp::Write))
            return Status::fail(std::strerror(err));
        return inner_->write(bytes);
    }
    // The file underneath is closed whether or not the close is to fail.
    Status close() override
    {
        Status st = inner_->close();
        if (int err = next(FileOp::Close))
            return Status::fail(std::strerror(err));
        return st;
    }

private:
    std::unique_ptr<reports::OutputFile> inner_;
};

} // namespace ee::test
