#pragma once

// The names under which the game keeps its state in the key-value store, and the number of
// levels (also the length of the "level_star" list). Every reader and writer uses these, so a
// misspelt name cannot quietly start a second key.

constexpr int kLevelCount = 10;

constexpr const char* kKeyInitData = "init_data";
constexpr const char* kKeyLevelStar = "level_star";
constexpr const char* kKeyReccordLevel = "reccord_level";
constexpr const char* kKeySoundSwitch = "sound_switch";
constexpr const char* kKeyGameCount = "game_count";
constexpr const char* kKeyClickRate = "click_rate";
constexpr const char* kKeyTotalCoins = "total_coins";
// The four remote settings, written from "conf.json".
constexpr const char* kKeyAdmob = "admob";
constexpr const char* kKeyStart = "start";
constexpr const char* kKeyShowRate = "show_rate";
constexpr const char* kKeyAdVersion = "ad_version";
