/*
 * Gives each test an empty set of string tables, in-memory preferences and an English device
 * locale, and drops the tables and the cached locale again afterwards. Add and Remove parse JSON
 * text and pass its root to the one manager that Tables returns.
 */
#pragma once
// A fresh process as far as the string tables and the locale go.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/json/JsonReader.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        engine::Prefs::OpenInMemory();
        engine::Prefs::DeleteAll();
        Nolvarine::LocalizationManager::Destroy();
        Nolvarine::LocaleGlobals::ResetCachedLocale();
        SetDeviceLocale("en_GB.UTF-8");
    }
    void TearDown() override {
        Nolvarine::LocalizationManager::Destroy();
        Nolvarine::LocaleGlobals::ResetCachedLocale();
        engine::Engine::Get().Reset();
    }
    // LC_ALL and LC_MESSAGES outrank LANG, so both are cleared or they could mask the value given
    // here. Null clears LANG too.
    static void SetDeviceLocale(const char* lang) {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        if (lang) ::setenv("LANG", lang, 1);
        else ::unsetenv("LANG");
    }
    static Nolvarine::LocalizationManager& Tables() { return Nolvarine::LocalizationManager::instance(); }
    // A parse failure leaves only this helper; the calling test runs on with the failure recorded.
    static void Add(const std::string& json) {
        auto doc = engine::ParseJson(json);
        ASSERT_TRUE(doc.ok()) << json;
        Tables().AddLocalizations(doc.root.get());
    }
    static void Remove(const std::string& json) {
        auto doc = engine::ParseJson(json);
        Tables().RemoveLocalizations(doc.root.get());
    }
};
