#pragma once

#include <optional>
#include <string>

class QWidget;

namespace vistrel {

// The file-open dialog, with no file-type filter.
class FilePicker {
public:
    virtual ~FilePicker() = default;

    // The full path of the file the user picked, or nothing when they cancelled.
    virtual std::optional<std::string> pickFile(QWidget* parent);
};

} // namespace vistrel
