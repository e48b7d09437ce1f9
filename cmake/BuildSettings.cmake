# Values that differ between builds of the app. They reach the code through
# one generated header, game/BuildSettings.h; nothing else repeats them.
set(BERRY_AD_UNIT_1 "ca-app-pub-3940256099942544/6300978111" CACHE STRING
    "Ad-unit identifier sent to the host with request 1 (banner)")
set(BERRY_AD_UNIT_2 "ca-app-pub-3940256099942544/1033173712" CACHE STRING
    "Ad-unit identifier sent to the host with request 2 (full-screen ad)")
set(BERRY_ANALYTICS_KEY "5a1f0c3e9b7d42e8a6c1b0f4" CACHE STRING
    "Analytics application key: 24 lowercase hexadecimal characters")
set(BERRY_CONFIG_BASE_URL "https://config.berry-run.invalid/berryrun/" CACHE STRING
    "Base address of the remote configuration folder (conf.json, ad.json, icons)")
set(BERRY_DESKTOP_CONFIG_BASE_URL "" CACHE STRING
    "Configuration folder of the desktop window; empty: it downloads no configuration")
set(BERRY_HOST_CLASS "com/berryrun/game/AppActivity" CACHE STRING
    "Class path of the host activity whose static methods the game calls")
set(BERRY_DEFAULT_PACKAGE "com.berryrun.game" CACHE STRING
    "Default promoted package id")

if(NOT BERRY_ANALYTICS_KEY MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "BERRY_ANALYTICS_KEY must be lowercase hexadecimal")
endif()
string(LENGTH "${BERRY_ANALYTICS_KEY}" _berry_key_length)
if(NOT _berry_key_length EQUAL 24)
    message(FATAL_ERROR "BERRY_ANALYTICS_KEY must be 24 characters long")
endif()

configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettings.h.in
               ${PROJECT_BINARY_DIR}/generated/game/BuildSettings.h @ONLY)
