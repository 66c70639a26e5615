[playlist]
File3=album/b.wav
Title3=x
File1=album/c.wav
File2=/abs/a.flac
file10 = ../up.wav
NumberOfEntries=3
Version=2
