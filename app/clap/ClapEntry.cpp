// The module's one exported symbol, clap_entry, and its plug-in factory with the single descriptor.
// init and deinit only count (hosts call them more than once and expect them to be quick and quiet);
// JUCE starts with the first plug-in instance, on the host's main thread.

#include "app/clap/ClapAbi.h"
#include "app/clap/ClapPlugin.h"

#include <atomic>
#include <cstring>

namespace solvantrix::clap
{

namespace
{
    const char* const features[] = { "instrument", "synthesizer", "stereo", nullptr };

    const clap_plugin_descriptor_t descriptor = {
        SOLVANTRIX_CLAP_VERSION_INIT, "com.ormivalentraxus.solvantrix", "SOLVANTRIX", "ORMIVALENTRAXUS", "", "", "",
        SOLVANTRIX_VERSION_STRING,    "Polyphonic hybrid synthesizer",  features,
    };

    std::atomic<int> entryInitCount{ 0 };

    uint32_t getPluginCount (const clap_plugin_factory_t*)
    {
        return 1;
    }

    const clap_plugin_descriptor_t* getPluginDescriptor (const clap_plugin_factory_t*, uint32_t index)
    {
        return index == 0 ? &descriptor : nullptr;
    }

    const clap_plugin_t* createPlugin (const clap_plugin_factory_t*, const clap_host_t* host, const char* pluginId)
    {
        if (host == nullptr || pluginId == nullptr || std::strcmp (pluginId, descriptor.id) != 0 ||
            host->clap_version.major < 1)
            return nullptr;

        auto* plugin = new ClapPlugin (host, &descriptor);
        return plugin->getClapPlugin();
    }

    const clap_plugin_factory_t factory = { getPluginCount, getPluginDescriptor, createPlugin };

    bool entryInit (const char*)
    {
        entryInitCount.fetch_add (1);
        return true;
    }

    void entryDeinit()
    {
        auto count = entryInitCount.load();
        while (count > 0 && !entryInitCount.compare_exchange_weak (count, count - 1))
        {
        }
    }

    const void* getFactory (const char* factoryId)
    {
        if (factoryId != nullptr && std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
            return &factory;
        return nullptr;
    }
} // namespace

} // namespace solvantrix::clap

extern "C" __attribute__ ((visibility ("default"))) const clap_plugin_entry_t clap_entry = {
    SOLVANTRIX_CLAP_VERSION_INIT,
    solvantrix::clap::entryInit,
    solvantrix::clap::entryDeinit,
    solvantrix::clap::getFactory,
};
