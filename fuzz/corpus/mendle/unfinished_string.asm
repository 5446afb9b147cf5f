db "abc
db "o;k\"", 'x', ';'
