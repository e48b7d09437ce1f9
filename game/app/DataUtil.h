#pragma once

#include "engine/base/Value.h"

// The game's state that outlives one screen. Play state lives in the static fields for the
// life of the process and is never saved; progress lives in the key-value store.
class DataUtil {
public:
    virtual ~DataUtil() = default;

    // The one instance, created on the first call and never destroyed.
    static DataUtil* getInstance();

    // First-run progress: "level_star" as ten stars of 0.
    void initData();

    // "level_star" with an entry for every level: a stored list that is short, or not a
    // list at all, gives 0 stars for the levels it lacks.
    static engine::ValueVector getLevelStars();
    // Stores `stars` as the entry of `level` (1-10) in "level_star", padding a short list.
    static void setLevelStars(int level, int stars);
    // Adds `amount` to the int stored under `key`, stopping at the end of the int range.
    static void addToStoredInt(const char* key, int amount);

    static int iCurrentLevelId;
    static int iCurrentBlood;
    static int iCurrentScore;
    static int iTotalCoin;
    static int iHeroBodyType;
    static bool bIsStart;
    static bool bIsShowDialog;
    static bool bIsShowExitDialog;
    static bool bIsShowBanner;
    static bool bIsGameMenu;

private:
    DataUtil() = default;
    static DataUtil* m_pDataUtil;
};
