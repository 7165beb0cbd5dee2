#pragma once

// The one registry value the application writes itself: the background
// colour (opaque white) of its icon in Windows toasts, under its application
// user-model id.
class RegistryWriter {
public:
    virtual ~RegistryWriter() = default;
    // True when the value was written; never throws.
    virtual bool setRegistryString() = 0;
};

// The current user's registry on Windows; elsewhere there is no registry and
// it answers false.
class SystemRegistryWriter : public RegistryWriter {
public:
    bool setRegistryString() override;

    static SystemRegistryWriter &instance();
};
