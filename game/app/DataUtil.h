#pragma once

// The game's state that outlives one screen. Play state lives in the static fields for the
// life of the process and is never saved; progress lives in the key-value store.
class DataUtil {
public:
    virtual ~DataUtil() = default;

    // The one instance, created on the first call and never destroyed.
    static DataUtil* getInstance();

    // First-run progress: "level_star" as ten stars of 0.
    void initData();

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
