<CsoundSynthesizer>
<CsOptions>
-m0 --displays
</CsOptions>
<CsInstruments>
sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1

giTable ftgen 8, 0, 8, -2, 1, 2, 3, 4, 5, 6, 7, 8

instr 1
  aOut oscili 0.5, 440
  display aOut, 0.01
  outs aOut, aOut
endin
</CsInstruments>
<CsScore>
i1 0 3600
</CsScore>
</CsoundSynthesizer>
