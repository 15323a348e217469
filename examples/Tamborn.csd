<Tamborn>
form caption("Tamborn Pluck") size(900, 810), colour(40, 44, 52)
groupbox bounds(10, 10, 440, 190), text("Pluck"), colour(58, 64, 76) {
rslider bounds(20, 40, 90, 90), channel("cutoff"), range(300, 12000, 2600, 0.3, 1), text("Cutoff")
rslider bounds(120, 40, 90, 90), channel("resonance"), range(0, 0.9, 0.35, 1, 0.01), text("Resonance")
rslider bounds(220, 40, 90, 90), channel("release"), range(0.05, 3, 0.8, 1, 0.01), text("Release")
rslider bounds(320, 40, 90, 90), channel("gain"), range(0, 1, 0.6, 1, 0.01), text("Gain")
checkbox bounds(30, 150, 140, 25), channel("detune"), text("Detune"), value(1)
}
image bounds(10, 210, 440, 80), channel("levelPanel"), colour(58, 64, 76), corners(5) {
hmeter bounds(20, 30, 400, 20), channel("level"), presetIgnore(1), meterColour:0(60, 200, 110), meterColour:1(230, 200, 60), meterColour:2(230, 70, 60), overlayColour(30, 33, 40), outlineColour(90, 96, 110)
}
combobox bounds(10, 320, 140, 25), channel("wave"), text("Saw", "Square", "Pulse"), value(1)
presetbutton bounds(160, 320, 110, 25), channel("preset"), text("Presets"), userFolder("presets", "*.snaps")
texteditor bounds(280, 320, 250, 25), channel("note"), text("Type here and press Return")
label bounds(540, 320, 120, 25), channel("marker"), text("Marker")
hrange bounds(10, 360, 420, 30), channel("lowKey", "highKey"), range(0, 127, 36:96, 1, 1), text("Keys")
nslider bounds(440, 360, 160, 30), channel("glide"), range(0, 2, 0.1, 1, 0.01), text("Glide"), align("left")
csoundoutput bounds(10, 400, 880, 200), channel("console"), style("monospaced")
vslider bounds(470, 10, 50, 180), channel("brightness"), range(0, 1, 0.5, 1, 0.01), text("Bright")
encoder bounds(530, 10, 80, 80), channel("spread"), text("Spread"), increment(0.01), repeatInterval(1), min(0), max(1), value(0.2), valueTextBox(1)
xypad bounds(620, 10, 260, 200), channel("lfoRate", "lfoDepth"), rangeX(0.1, 10, 2), rangeY(0, 1, 0.3), text("LFO")
checkbox bounds(470, 220, 90, 20), channel("waveSine"), text("Sine"), radioGroup("wave"), value(1)
checkbox bounds(470, 245, 90, 20), channel("waveSaw"), text("Saw"), radioGroup("wave")
checkbox bounds(470, 270, 90, 20), channel("waveSquare"), text("Square"), radioGroup("wave")
filebutton bounds(620, 260, 120, 30), channel("sampleFile"), text("Load sample"), mode("file"), fileType("*.wav *.aif")
gentable bounds(10, 620, 880, 180), channel("shape"), tableNumber(100), active(1), ampRange(0, 1, 100, 0.01), tableColour(255, 170, 60), fill(1)
</Tamborn>
<CsoundSynthesizer>
<CsOptions>
-n -d -+rtmidi=NULL -M0 --midi-key-cps=4 --midi-velocity-amp=5
</CsOptions>
<CsInstruments>
; The host sets the sample rate.
ksmps = 32
nchnls = 2
0dbfs = 1

massign 0, 1

; The cutoff's shape over the first two seconds of a note, edited on screen.
giShape ftgen 100, 0, 1024, -7, 0.5, 64, 1, 448, 0.7, 512, 0.5

; A plucked string through a resonant low-pass filter, with a second, detuned voice.
instr 1
    icps = p4
    iamp = p5
    irelease chnget "release"
    kcutoff chnget "cutoff"
    kresonance chnget "resonance"
    kgain chnget "gain"
    kdetune chnget "detune"

    kenv madsr 0.002, 0.3, 0.5, irelease
    kphase line 0, 2, 1
    kshape tablei kphase, giShape, 1
    apluck pluck iamp, icps, icps, 0, 1
    asaw vco2 iamp * 0.4, icps * (1 + 0.004 * kdetune)
    afiltered moogladder apluck + asaw, kcutoff * (0.5 + kenv) * (0.5 + kshape), kresonance
    aout = afiltered * kenv * kgain
    outs aout, aout
endin

; The level meter: the RMS of the mixed output, sent to the meter twenty times a second.
instr 99
    aleft, aright monitor
    klevel rms (aleft + aright) * 0.5
    tambornSetValue "level", limit(klevel * 2.5, 0, 1), metro(20)
endin
schedule 99, 0, -1
</CsInstruments>
<CsScore>
f0 z
</CsScore>
</CsoundSynthesizer>
