#include "utils/service_locator.h"

ServiceLocator sl;

void ServiceLocator::add(const Key &key, Entry entry)
{
    // A key is registered once per process; a second registration is a bug
    // that would silently hand out two different singletons.
    if (m_entries.count(key) && !m_allowReassignment)
        throw ServiceLocatorError(std::string("already registered: ") + key.first.name() + " " + key.second.toStdString());
    m_entries.insert_or_assign(key, std::move(entry));
}

std::shared_ptr<void> ServiceLocator::resolve(const Key &key, const char *typeName)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        throw ServiceLocatorError(std::string("not registered: ") + typeName + " " + key.second.toStdString());
    Entry &entry = it->second;
    if (entry.kind == Kind::Factory)
        return entry.build();
    if (!entry.instance)
        entry.instance = entry.build();
    return entry.instance;
}
