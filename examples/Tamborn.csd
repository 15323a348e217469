<Tamborn>
form caption("Tamborn Pluck") size(900, 810), colour(40, 44, 52)
groupbox bounds(10, 10, 440, 190), text("Pluck"), colour(58, 64, 76) {
rslider bounds(20, 40, 90, 90), channel("cutoff"), range(300, 12000, 2600, 0.3, 1), text("Cutoff")
rslider bounds(120, 40, 90, 90), channel("resonance"), range(0, 0.9, 0.35, 1, 0.01), text("Resonance")
rslider bounds(220, 40, 90, 90), channel("release"), range(0.05, 3, 0.8, 1, 0.01), text("Release")
rslider bounds(320, 40, 90, 90), channel("gain"), range(0, 1, 0.6, 1, 0.01), text("Gain")
checkbox bounds(30, 150, 140, 25), channel("detune"), text("Detune"), value(1)
}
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
</CsInstruments>
<CsScore>
f0 z
</CsScore>
</CsoundSynthesizer>
