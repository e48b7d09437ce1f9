// What the C++ host calls in the page: each forwards to BerryPage (page.js).
mergeInto(LibraryManager.library, {
  berry_page_error: function (message) { BerryPage.error(UTF8ToString(message)); },
  berry_page_finished: function (quit) { BerryPage.finished(quit !== 0); },
  berry_page_wants_readback: function () { return BerryPage.readback ? 1 : 0; },
  berry_audio_play_music: function (path, loop) {
    BerryPage.audio.playMusic(UTF8ToString(path), loop !== 0);
  },
  berry_audio_stop_music: function () { BerryPage.audio.stopMusic(); },
  berry_audio_pause_music: function () { BerryPage.audio.pauseMusic(); },
  berry_audio_resume_music: function () { BerryPage.audio.resumeMusic(); },
  berry_audio_music_volume: function (volume) { BerryPage.audio.setMusicVolume(volume); },
  berry_audio_play_effect: function (path, volume) {
    BerryPage.audio.playEffect(UTF8ToString(path), volume);
  },
  berry_audio_stop_effects: function () { BerryPage.audio.stopEffects(); },
});
