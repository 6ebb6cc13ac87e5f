/*
 * Builds the player page as one string, joining fixed text pieces with the caller's values, which
 * go in as script literals. The page script defines its globals and functions first; the player
 * API script comes last and calls onYouTubeIframeAPIReady, which creates the player. The player's
 * ready event then sets the page's ready flag, and until then the playback, load, volume, rate and
 * seek functions return without touching the player. Events and some command results travel back
 * through post(), as objects whose type field tells them apart. Several pieces break off inside a
 * statement, so their order in makePageHTML is part of the script's syntax.
 */
#include "LoFiPlayerKit/Player/PlayerPageHTML.h"

#include "LoFiPlayerKit/Player/JavaScriptLiterals.h"

namespace LoFiPlayerKit {

namespace {

// Up to the page script's first flag. The referrer rule sends the page's
// origin, and nothing else of it, to every host the page loads from.
constexpr char16_t pageHead[] = uR"PAGE(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<meta name="viewport" content="initial-scale=1, maximum-scale=1, user-scalable=no">
<meta name="referrer" content="origin">
<style>
html, body, #wrap, #player { margin: 0; padding: 0; background: transparent; width: 100%; height: 100%; overflow: hidden; }
#player { border-radius: 12px; }
#wrap { position: relative; transition: opacity 0.14s ease-in-out; }
#lofiOverlay { position: absolute; left: 0; top: 0; width: 100%; height: 100%; z-index: 9999; background: transparent; }
</style>
<script>
)PAGE";

// Starts with the semicolon that ends the curVid assignment and stops right after "videoId: ", so
// a quoted identifier has to come next. The globals carry state between the page's functions:
// rateResetFor names the video whose rate reset is still due after a load, metaVid the last video
// whose title and author a state change posted, and surfaceVisible the wanted visibility, which
// later state changes apply again. ccLogged has no prototype, so a lookup finds only keys the page
// stored. The name onYouTubeIframeAPIReady is fixed by the API script, which calls it as a global
// function.
constexpr char16_t globalsToPlayer[] = uR"PAGE(;
var ccLogged = Object.create(null); var ccBusy = false; var metaVid = null;
var rateEchoPending = false; var rateResetFor = ''; var surfaceVisible = true;
var _lofiSilent = null; var _lofiMeta = null;

// Every message goes to this document only; the bridge takes nothing else.
function post(message) {
  try { window.postMessage(message, LOFI_ORIGIN); } catch (e) {}
}

function onYouTubeIframeAPIReady() {
  try {
    player = new YT.Player('player', {
      host: LOFI_EMBED,
      width: '100%', height: '100%',
      videoId: )PAGE";

// Ends inside the playerVars object with a comma, so the optional start entry fits in and the text
// still parses when there is none. With autoplay at 0, playback waits for a command.
constexpr char16_t playerVarsOpening[] = u",\n      playerVars:{playsinline:1,autoplay:0,";

// The last closing parenthesis belongs to the raw string's delimiter, so the text ends at
// "computeColorFromThumb(" and waits for the video literal. That call stands after the try block,
// so the thumbnail colour is worked out even when creating the player throws. The origin entry has
// to match the page's own origin, because the player's script interface exchanges messages with
// that origin.
constexpr char16_t playerVarsToColor[] = uR"PAGE(controls:1,fs:0,disablekb:1,rel:0,iv_load_policy:3,enablejsapi:1,origin:LOFI_ORIGIN},
      events: { onReady: onReady, onStateChange: onStateChange, onError: onError,
                onPlaybackRateChange: onPlaybackRateChange, onApiChange: onApiChange }
    });
  } catch (e) {}
  computeColorFromThumb()PAGE";

// Starts by closing the computeColorFromThumb call. ytLoad stores curVid before it asks the player
// to load, so events raised by the load already carry the new identifier as cur. It resets the
// rate at once, and onStateChange does so again at the first state 1 or 5 while that video is
// still current. ytSetMuted keeps its flag even before the player is ready, and onReady applies
// it. ytSeekBy clamps its target: at 95 of 100 seconds, a seek by 10 gives 105, which becomes 99.
// The colour is an average of every 16th pixel, as 64 bytes hold 16 pixels of four bytes.
constexpr char16_t pageTail[] = uR"PAGE();
}

function _lofiVideoData() {
  try { return player.getVideoData() || {}; } catch (e) { return {}; }
}

function _lofiPostMeta(data) {
  try { post({ type: 'author', value: String(data.author || '') }); } catch (e) {}
  try { post({ type: 'title', value: String(data.title || '') }); } catch (e) {}
}

function _lofiResetRate() {
  try { if (player.getPlaybackRate() !== 1) player.setPlaybackRate(1); } catch (e) {}
}

function _lofiSetOpacity(opacity) {
  var wrap = document.getElementById('wrap');
  if (wrap) wrap.style.opacity = String(opacity);
}

function _lofiApplyHover() {
  try { player.getIframe().style.pointerEvents = hoverEnabled ? 'auto' : 'none'; } catch (e) {}
  var overlay = overlayEl || document.getElementById('lofiOverlay');
  if (overlay) overlay.style.display = hoverEnabled ? 'none' : 'block';
}

function onReady() {
  ready = true;
  _lofiCaptionsOff('ready');
  _lofiResetRate();
  try { if (muted) player.mute(); else player.unMute(); } catch (e) {}
  _lofiClaimSession();
  post({ type: 'ready', value: 1 });
  _lofiPostMeta(_lofiVideoData());
  overlayEl = document.getElementById('lofiOverlay');
  _lofiApplyHover();
}

function onStateChange(event) {
  var state = event && typeof event.data === 'number' ? event.data : -1;
  _lofiClaimSession();
  if (state === 1) _lofiCaptionsOff('state1');
  if ((state === 1 || state === 5) && rateResetFor !== '' && rateResetFor === curVid) {
    rateResetFor = '';
    _lofiResetRate();
  }
  var vol = -1, isMuted = -1, t = -1, vid = '', live = 0;
  try { vol = player.getVolume(); } catch (e) { vol = -1; }
  try { isMuted = player.isMuted() ? 1 : 0; } catch (e) { isMuted = -1; }
  try { t = player.getCurrentTime(); } catch (e) { t = -1; }
  var data = _lofiVideoData();
  vid = typeof data.video_id === 'string' ? data.video_id : '';
  live = data.isLive ? 1 : 0;
  post({ type: 'state', value: state, vol: vol, muted: isMuted, t: t, vid: vid, live: live, cur: curVid });
  if (data.video_id && data.video_id !== metaVid && data.title) {
    metaVid = data.video_id;
    _lofiPostMeta(data);
  }
  if (state === 1 || state === 2 || state === 3) _lofiSetOpacity(surfaceVisible ? 1 : 0);
}

function onError(event) {
  post({ type: 'error', code: event && event.data != null ? event.data : -1, cur: curVid });
}

function onPlaybackRateChange(event) {
  rateEchoPending = false;
  post({ type: 'rate', value: event && typeof event.data === 'number' ? event.data : -1, why: 'event' });
}

// Unloading the captions module raises this event too: the module check
// keeps that from looping.
function onApiChange() {
  if (!player || typeof player.getOptions !== 'function') return;
  var loaded;
  try {
    var modules = player.getOptions() || [];
    loaded = modules.indexOf('captions') >= 0 || modules.indexOf('cc') >= 0;
  } catch (e) { loaded = true; }
  if (loaded) _lofiCaptionsOff('apichange');
}

function _lofiCaptionsOff(why) {
  if (ccBusy || !player) return;
  ccBusy = true;
  try { player.setOption('captions', 'track', {}); } catch (e) {}
  try { player.unloadModule('captions'); } catch (e) {}
  try { player.unloadModule('cc'); } catch (e) {}
  var vid = _lofiVideoData().video_id || curVid;
  var key = vid + '|' + why;
  if (!ccLogged[key]) {
    ccLogged[key] = true;
    post({ type: 'captions', value: 'off', vid: vid, why: why });
  }
  ccBusy = false;
}

function ytPlay() {
  if (!ready) return;
  try { player.playVideo(); } catch (e) {}
}

function ytPause() {
  if (!ready) return;
  try { player.pauseVideo(); } catch (e) {}
}

function ytLoad(id, autoplay) {
  if (!ready) return false;
  curVid = id;
  _lofiResetRate();
  rateResetFor = id;
  try {
    if (autoplay) player.loadVideoById({ videoId: id });
    else player.cueVideoById({ videoId: id });
  } catch (e) { return false; }
  computeColorFromThumb(id);
  return true;
}

function ytSetVolume(volume) {
  if (!ready) return;
  try { player.setVolume(volume); } catch (e) {}
}

function ytSetMuted(flag) {
  muted = !!flag;
  if (!ready) return;
  try { if (muted) player.mute(); else player.unMute(); } catch (e) {}
}

// Every accepted rate is answered: by the player's event, or after 300 ms
// with the rate the player kept.
function ytSetRate(rate) {
  if (!ready) return -1;
  rateEchoPending = true;
  try { player.setPlaybackRate(rate); } catch (e) {}
  setTimeout(function () {
    if (!rateEchoPending) return;
    rateEchoPending = false;
    var current = -1;
    try { current = player.getPlaybackRate(); } catch (e) {}
    post({ type: 'rate', value: current, why: 'timeout' });
  }, 300);
  return rate;
}

// A forward seek stops a second short of the end: reaching the end would
// end the video.
function ytSeekBy(delta) {
  if (!ready) return -1;
  var t = 0, d = 0;
  try { t = player.getCurrentTime() || 0; } catch (e) {}
  try { d = player.getDuration() || 0; } catch (e) {}
  t = t + delta;
  if (d > 0 && t > d - 1) t = Math.max(0, d - 1);
  if (t < 0) t = 0;
  try { player.seekTo(t, true); } catch (e) {}
  return t;
}

function ytSeekTo(seconds) {
  if (!ready) return -1;
  var t = Math.max(0, seconds);
  try { player.seekTo(t, true); } catch (e) {}
  return t;
}

function ytSeekLive() {
  if (!ready) return -1;
  var d = 0;
  try { d = player.getDuration() || 0; } catch (e) {}
  try { player.seekTo(d, true); } catch (e) {}
  return d;
}

// Opacity only: the player keeps its frame and plays on while hidden.
function ytSetSurfaceVisible(visible) {
  surfaceVisible = !!visible;
  _lofiSetOpacity(surfaceVisible ? 1 : 0);
  var wrap = document.getElementById('wrap');
  post({ type: 'surfaceEcho', value: surfaceVisible ? 1 : 0, opacity: wrap ? String(wrap.style.opacity) : 'none' });
}

function ytSetHoverOverlayEnabled(flag) {
  hoverEnabled = !!flag;
  _lofiApplyHover();
}

function computeColorFromThumb(vid) {
  try {
    var image = new Image();
    image.crossOrigin = 'anonymous';
    image.onload = function () {
      try {
        var canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        var context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        var pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
        var r = 0, g = 0, b = 0, n = 0;
        for (var i = 0; i < pixels.length; i += 64) { r += pixels[i]; g += pixels[i + 1]; b += pixels[i + 2]; n++; }
        if (n > 0) post({ type: 'color', r: Math.round(r / n), g: Math.round(g / n), b: Math.round(b / n) });
      } catch (e) {}
    };
    image.src = LOFI_IMAGES + '/vi/' + encodeURIComponent(vid) + '/hqdefault.jpg';
  } catch (e) {}
}

// One second of silence (8 kHz, 8 bits, mono) on a loop keeps the page's
// media session alive while Now Playing says playing.
function _lofiMakeSilence() {
  try {
    var bytes = new Uint8Array(44 + 8000);
    var view = new DataView(bytes.buffer);
    var text = function (at, s) { for (var i = 0; i < s.length; i++) bytes[at + i] = s.charCodeAt(i); };
    text(0, 'RIFF'); view.setUint32(4, 36 + 8000, true); text(8, 'WAVE');
    text(12, 'fmt '); view.setUint32(16, 16, true); view.setUint16(20, 1, true); view.setUint16(22, 1, true);
    view.setUint32(24, 8000, true); view.setUint32(28, 8000, true); view.setUint16(32, 1, true);
    view.setUint16(34, 8, true); text(36, 'data'); view.setUint32(40, 8000, true);
    for (var i = 44; i < bytes.length; i++) bytes[i] = 128;
    _lofiSilent = new Audio(URL.createObjectURL(new Blob([bytes], { type: 'audio/wav' })));
    _lofiSilent.loop = true;
  } catch (e) {}
}

function _lofiSilence(playing) {
  if (!_lofiSilent) return;
  try {
    if (playing) { var started = _lofiSilent.play(); if (started && started.catch) started.catch(function () {}); }
    else _lofiSilent.pause();
  } catch (e) {}
}

function _lofiClaimSession() {
  var session = navigator.mediaSession;
  if (!session) return;
  var key = function (action) { return function () { post({ type: 'mediakey', action: action }); }; };
  var handlers = [['play', 'play'], ['pause', 'pause'], ['previoustrack', 'prev'], ['nexttrack', 'next']];
  handlers.forEach(function (h) { try { session.setActionHandler(h[0], key(h[1])); } catch (e) {} });
  ['seekbackward', 'seekforward', 'seekto'].forEach(function (a) { try { session.setActionHandler(a, null); } catch (e) {} });
  if (!_lofiMeta) return;
  try {
    var artwork = _lofiMeta.thumb ? [{ src: _lofiMeta.thumb, sizes: '480x360', type: 'image/jpeg' }] : [];
    session.metadata = new MediaMetadata({ title: _lofiMeta.title, artist: _lofiMeta.artist, artwork: artwork });
  } catch (e) {}
  var state = _lofiMeta.state || 'playing';
  try { session.playbackState = state; } catch (e) {}
  _lofiSilence(state === 'playing');
}

function lofiSetNowPlaying(title, artist, state, thumb) {
  _lofiMeta = { title: title, artist: artist, thumb: thumb, state: state };
  _lofiClaimSession();
}

function lofiSetPlaybackState(state) {
  if (_lofiMeta) _lofiMeta.state = state;
  _lofiSilence(state === 'playing');
  try { navigator.mediaSession.playbackState = state; } catch (e) {}
}

function lofiClearNowPlaying() {
  _lofiMeta = null;
  _lofiSilence(false);
  try { navigator.mediaSession.metadata = null; navigator.mediaSession.playbackState = 'none'; } catch (e) {}
}

document.addEventListener('visibilitychange', function () {
  post({ type: 'visibility', value: document.visibilityState });
});

_lofiMakeSilence();
_lofiClaimSession();
</script>
)PAGE";

// The player script comes last, so that the player's element exists when it
// calls back.
constexpr char16_t pageBody[] = uR"PAGE(</head>
<body>
<div id="wrap"><div id="player"></div><div id="lofiOverlay"></div></div>
)PAGE";

// Closes the body that pageBody opened, once the API script's tag has been added inside it.
constexpr char16_t pageEnd[] = u"</body>\n</html>\n";

// Writes the line of script that gives the page its three origins, each as a quoted literal.
// LOFI_ORIGIN is the target origin of every post(), and a browser drops a message whose target
// differs from the receiving document's origin, so it has to agree with the address the page is
// loaded under.
QString endpointConstants(const LoFiEndpoints &endpoints)
{
    // One arg() call with three values replaces all the markers in a single pass, so a percent
    // sign and digit inside one value is not taken for a marker. Chained calls would not give
    // that.
    return QStringLiteral("var LOFI_ORIGIN = %1; var LOFI_EMBED = %2; var LOFI_IMAGES = %3;\n")
        .arg(jsStringLiteral(LoFiEndpoints::originText(endpoints.pageOrigin)),
             jsStringLiteral(LoFiEndpoints::originText(endpoints.embed)),
             jsStringLiteral(LoFiEndpoints::originText(endpoints.images)));
}

// Makes the tag that loads the player API. The tag blocks parsing where it stands, so its place in
// the page decides when the API can run.
QString apiScript(const LoFiEndpoints &endpoints)
{
    const QUrl api = LoFiEndpoints::at(endpoints.api, QStringLiteral("/iframe_api"));
    // The address is percent-encoded as a URL first and then escaped for the HTML attribute, so an
    // ampersand in it becomes &amp;amp; and a quote cannot end the attribute early.
    return QStringLiteral("<script src=\"%1\"></script>\n").arg(api.toString(QUrl::FullyEncoded).toHtmlEscaped());
}

// Gives a view of a constant without copying it. N counts the terminating zero, which must not end
// up in the page: u"ab" has N = 3 and gives a view of two characters. The view stays valid because
// the constants live as long as the program.
template <qsizetype N>
QStringView constantText(const char16_t (&constant)[N])
{
    return QStringView(constant, N - 1);
}

} // namespace

// Turns each argument into script text first, then measures and joins the pieces. The hover and
// muted choices become starting values of page globals, which onReady applies to the player, so
// they need no command after the load. An empty or malformed identifier is not caught here: it
// would be quoted and passed on to the player.
QString makePageHTML(const QString &videoId, bool hoverEnabled, bool muted, int startSeconds,
                     const LoFiEndpoints &endpoints)
{
    // The same quoted literal goes in three times: as curVid, as the player's videoId and as the
    // argument of the first thumbnail colour call.
    const QString video = jsStringLiteral(videoId);
    const QString constants = endpointConstants(endpoints);
    const QString script = apiScript(endpoints);
    // 90 gives "start:90," while 0 or a negative number gives an empty text and leaves the entry
    // out. The trailing comma is needed because the controls entry follows.
    const QString start = startSeconds >= 1 ? QStringLiteral("start:%1,").arg(startSeconds) : QString();
    // This fragment and the next two each end in an equals sign, so each has to be followed
    // directly by its literal. With hover on and muted off, the script reads hoverEnabled=true;
    // var muted=false; and then goes on to curVid.
    const QStringView globals = u"var player; var ready=false; var hoverEnabled=";
    const QStringView mutedGlobal = u"; var muted=";
    const QStringView curVidGlobal = u"; var overlayEl=null; var curVid=";
    const QString hover = jsBoolLiteral(hoverEnabled);
    const QString mute = jsBoolLiteral(muted);

    QString page;
    // Adds up the pieces appended below, with the identifier counted three times, so the string is
    // allocated once. A new piece should be added here too; leaving it out would cost a
    // reallocation but not change the page.
    page.reserve(constantText(pageHead).size() + constants.size() + globals.size() + hover.size() + mutedGlobal.size()
                 + mute.size() + curVidGlobal.size() + 3 * video.size() + constantText(globalsToPlayer).size()
                 + constantText(playerVarsOpening).size() + start.size() + constantText(playerVarsToColor).size()
                 + constantText(pageTail).size() + constantText(pageBody).size() + script.size()
                 + constantText(pageEnd).size());
    page += constantText(pageHead);
    page += constants;
    page += globals;
    page += hover;
    page += mutedGlobal;
    page += mute;
    page += curVidGlobal;
    page += video;
    page += constantText(globalsToPlayer);
    page += video;
    page += constantText(playerVarsOpening);
    page += start;
    page += constantText(playerVarsToColor);
    page += video;
    page += constantText(pageTail);
    // The page script's tag is closed by now. The body has to come before the API script, because
    // the player replaces the element with the id "player", which must already exist.
    page += constantText(pageBody);
    page += script;
    page += constantText(pageEnd);
    return page;
}

} // namespace LoFiPlayerKit
