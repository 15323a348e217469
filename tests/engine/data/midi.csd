<CsoundSynthesizer>
<CsOptions>
-m0 -+rtmidi=NULL -M0 -Q0
</CsOptions>
<CsInstruments>
sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1

massign 0, 1
gkPeriod init 0

; Started by MIDI: records the period it started in, and echoes a note out.
instr 1
  chnset i(gkPeriod), "notePeriod"
  chnset notnum(), "noteNumber"
  midiout_i 144, 1, 72, 90
endin

instr 99
  gkPeriod += 1
endin
</CsInstruments>
<CsScore>
i99 0 3600
</CsScore>
</CsoundSynthesizer>
