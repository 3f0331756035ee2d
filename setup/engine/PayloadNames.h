// The names an installation writes below its install folder, as its steps read them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Names of files below the install folder, in order, such as the payload's, read from wherever
// they are kept: a list of them beside the script would cost a package of many files a good
// part of the script again.
class PayloadNames {
public:
    virtual ~PayloadNames() = default;
    virtual size_t Count() const = 0;
    virtual std::string_view Name(size_t i) const = 0;
};
// The names of a list that holds them.
class ListedPayloadNames final : public PayloadNames {
public:
    explicit ListedPayloadNames(const std::vector<std::string_view>& names) : names_(names) {}
    size_t Count() const override { return names_.size(); }
    std::string_view Name(size_t i) const override { return names_[i]; }

private:
    const std::vector<std::string_view>& names_;
};
