#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

// Sets or removes environment variables for one test and puts every one of them back, in
// reverse order, when it goes out of scope (also when a QCOMPARE returns early).
class EnvironmentOverride
{
public:
    EnvironmentOverride() = default;
    // The common case: one variable for the whole scope.
    EnvironmentOverride(const char* name, const std::optional<QByteArray>& value)
    {
        set(name, value);
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

    // A value sets the variable, std::nullopt removes it.
    void set(const char* name, const std::optional<QByteArray>& value)
    {
        m_saved.push_back({name, qEnvironmentVariableIsSet(name)
                                     ? std::optional<QByteArray>(qgetenv(name))
                                     : std::nullopt});
        apply(name, value);
    }
    ~EnvironmentOverride()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            apply(it->name, it->value);
    }

private:
    struct Saved
    {
        const char* name;
        std::optional<QByteArray> value;
    };
    static void apply(const char* name, const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    std::vector<Saved> m_saved;
};
