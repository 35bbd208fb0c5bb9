# What the build writes into the streaming-assets folder: one sound file per sound event
# of the game (the names GameAudioController loads), plus the chest, the roulette, the
# scenery props and the music; and the UI fonts copied from Debian's packages
# (fonts-comfortaa, fonts-fork-awesome), the renderer's baked atlases and the level
# database's compact form. The tools write them; the web page packs them.
set(UNPARK_SOUND_NAMES
  button roulette_tick bounce_spawn bounce_hide obstacle_hit horn_short horn_long
  driving_away final_coin_collect picking_key finish chest_creak
  prop_rustle prop_flutter prop_splash prop_knock prop_whoosh background_music)
set(UNPARK_TEXT_FONT_FILES
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
set(UNPARK_FONT_FILES ${UNPARK_TEXT_FONT_FILES} /usr/share/fonts/truetype/fork-awesome/forkawesome-webfont.ttf)
# What the web page ships instead (made when UNPARK_WEB_STREAMING is on, in the
# streaming folder's web/): the text fonts cut to the characters the game's texts use
# (printable ASCII: no text of the game, its data assets included, has any other) and
# the replacement character that stands in for a malformed one. The icon font
# stays out (its icons are in the baked UI atlas), and so do the sounds (the page makes
# them with the game's synthesiser).
set(UNPARK_WEB_FONT_UNICODES "U+0020-007E,U+FFFD")
set(UNPARK_ATLAS_FILE_NAMES ui.png glyphs.png glyphs.txt)
set(UNPARK_LEVELS_COMPACT_NAME levels.bin)
