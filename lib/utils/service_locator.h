#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <utility>

class ServiceLocatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The process-wide registry of repositories and services, keyed by type and
// an optional instance name. Registrations hold factories; nothing is built
// until the first lookup. A lazy singleton is then the same object for every
// later lookup; a factory builds a new object, owned by whoever asked.
class ServiceLocator {
public:
    template <typename T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> factory, const QString &name = {})
    {
        add(key<T>(name), Entry{Kind::LazySingleton, [factory = std::move(factory)]() {
                                    return std::static_pointer_cast<void>(factory());
                                },
                                nullptr});
    }

    template <typename T>
    void registerFactory(std::function<std::shared_ptr<T>()> factory, const QString &name = {})
    {
        add(key<T>(name), Entry{Kind::Factory, [factory = std::move(factory)]() {
                                    return std::static_pointer_cast<void>(factory());
                                },
                                nullptr});
    }

    // Throws ServiceLocatorError when nothing is registered under the key;
    // a factory's own error reaches the caller of the lookup that ran it.
    template <typename T>
    std::shared_ptr<T> get(const QString &name = {})
    {
        return std::static_pointer_cast<T>(resolve(key<T>(name), typeid(T).name()));
    }

    template <typename T>
    bool isRegistered(const QString &name = {}) const
    {
        return m_entries.count(key<T>(name)) > 0;
    }

    // Tests only: forget every registration and instance, and let a test
    // replace a registration with a fake.
    void reset()
    {
        m_entries.clear();
        m_allowReassignment = false;
    }
    void setAllowReassignment(bool allow) { m_allowReassignment = allow; }

private:
    enum class Kind { LazySingleton, Factory };
    using Key = std::pair<std::type_index, QString>;
    struct Entry {
        Kind kind;
        std::function<std::shared_ptr<void>()> build;
        std::shared_ptr<void> instance;
    };

    template <typename T>
    static Key key(const QString &name)
    {
        return {std::type_index(typeid(T)), name};
    }

    void add(const Key &key, Entry entry);
    std::shared_ptr<void> resolve(const Key &key, const char *typeName);

    std::map<Key, Entry> m_entries;
    bool m_allowReassignment = false;
};

// The process's locator.
extern ServiceLocator sl;
