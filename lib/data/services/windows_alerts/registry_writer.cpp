/*
 * Writes the registry value through the Windows helper on Windows, and reports false on any other
 * platform.
 */
#include "data/services/windows_alerts/registry_writer.h"

#ifdef _WIN32
#include "windows/registry_string.h"
#endif

bool SystemRegistryWriter::setRegistryString()
{
#ifdef _WIN32
    return miqvera_windows::setRegistryString();
#else
    return false;
#endif
}

SystemRegistryWriter &SystemRegistryWriter::instance()
{
    static SystemRegistryWriter writer;
    return writer;
}
